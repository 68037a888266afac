// The records of owner-drawn controls: WM_DRAWITEM and WM_MEASUREITEM carry them in lParam.
#pragma once

#include "platform/win/types.h"

struct DRAWITEMSTRUCT {
  UINT CtlType;  // NOLINT(readability-identifier-naming): the platform's field name
  UINT CtlID;    // NOLINT(readability-identifier-naming): the platform's field name
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  DWORD_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
  UINT CtlType;  // NOLINT(readability-identifier-naming): the platform's field name
  UINT CtlID;    // NOLINT(readability-identifier-naming): the platform's field name
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  DWORD_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

static_assert(sizeof(DRAWITEMSTRUCT) == 64 && offsetof(DRAWITEMSTRUCT, hwndItem) == 24 &&
              offsetof(DRAWITEMSTRUCT, rcItem) == 40 && offsetof(DRAWITEMSTRUCT, itemData) == 56);
static_assert(sizeof(MEASUREITEMSTRUCT) == 32 && offsetof(MEASUREITEMSTRUCT, itemData) == 24);
