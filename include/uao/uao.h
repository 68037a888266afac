// Everything a host needs, in one include: <uao/uao.h>.
// Each layer's public headers, bottom up; a layer adds its headers here when it gains them.
#pragma once

#include "platform/win/gdi_constants.h"
#include "platform/win/global_memory.h"
#include "platform/win/messages.h"
#include "platform/win/types.h"

#include "platform/afx/geometry.h"
#include "platform/afx/object.h"
#include "platform/afx/string.h"
