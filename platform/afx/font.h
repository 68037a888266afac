// The class library's font wrapper over the graphics layer's font objects.
#pragma once

#include "platform/afx/gdi_object.h"
#include "platform/gdi/text.h"
#include "platform/win/types.h"

class CDC;

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)

 public:
  CFont() = default;
  static CFont* FromHandle(HFONT handle) { return FromHandleAs<CFont>(handle); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }

  BOOL CreateFontIndirect(const LOGFONTA* lf) { return Attach(::CreateFontIndirectA(lf)); }
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strike_out, BYTE charset, BYTE out_precision, BYTE clip_precision, BYTE quality,
                  BYTE pitchAndFamily, LPCSTR face) {
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strike_out, charset,
                                out_precision, clip_precision, quality, pitchAndFamily, face));
  }
  // A font of `point_size` tenths of a point: the height becomes the negative character height
  // in the logical units of `dc` (the screen when null), MulDiv(point_size, LOGPIXELSY, 720).
  BOOL CreatePointFont(int point_size, LPCSTR face, CDC* dc = nullptr);
  // As CreatePointFont, with lf->lfHeight in tenths of a point and the other fields kept.
  BOOL CreatePointFontIndirect(const LOGFONTA* lf, CDC* dc = nullptr);
  int GetLogFont(LOGFONTA* lf) const { return GetObject(sizeof(LOGFONTA), lf); }
};
