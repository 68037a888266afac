// Everything of the platform's base layer in one include.
#pragma once

#include "platform/win/code_page.h"
#include "platform/win/date_format.h"
#include "platform/win/gdi_constants.h"
#include "platform/win/global_memory.h"
#include "platform/win/local_time.h"
#include "platform/win/messages.h"
#include "platform/win/rect.h"
#include "platform/win/types.h"
