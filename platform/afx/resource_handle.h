// Where the class library looks for a resource: the program's resources first, then those of
// every extension module that is registered (CDynLinkLibrary), oldest first.
#pragma once

#include "platform/win/types.h"

// The module whose resources are searched first; the running program unless set.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hResource);

// The first module in the search order that holds the resource; AfxGetResourceHandle() when
// none does, so that the caller's own lookup fails as it would there.
HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type);
