/*
 * Carries out the text members of CDC through the ANSI text functions of GDI. Drawing goes to
 * m_hDC, while measuring reads m_hAttribDC except in the GetOutput variants. The CString overloads
 * take the count from GetLength and hand over to the pointer versions.
 */
#include <vector>

#include "platform/afx/dc.h"
#include "platform/gdi/text.h"

// Reads the font from m_hDC, unlike the text attribute getters, which ask m_hAttribDC.
CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format) {
  return ::DrawTextA(m_hDC, text, count, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return DrawText(text, text.GetLength(), rect, format);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, INT* dx) {
  return ::ExtTextOutA(m_hDC, x, y, options, rect, text, count, dx);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, INT* dx) {
  return ExtTextOut(x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
}

namespace {

// The size starts at zero, so a failed measurement gives an empty extent instead of stray values.
CSize Extent(HDC hdc, LPCSTR text, int count) {
  SIZE size{0, 0};
  ::GetTextExtentPoint32A(hdc, text, count, &size);
  return CSize(size);
}

}  // namespace

CSize CDC::GetTextExtent(LPCSTR text, int count) const { return Extent(m_hAttribDC, text, count); }

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

CSize CDC::GetOutputTextExtent(LPCSTR text, int count) const { return Extent(m_hDC, text, count); }

CSize CDC::GetOutputTextExtent(const CString& text) const { return GetOutputTextExtent(text, text.GetLength()); }

BOOL CDC::GetTextMetrics(TEXTMETRICA* metrics) const { return ::GetTextMetricsA(m_hAttribDC, metrics); }

BOOL CDC::GetOutputTextMetrics(TEXTMETRICA* metrics) const { return ::GetTextMetricsA(m_hDC, metrics); }

int CDC::GetTextFace(int count, LPSTR face) const { return ::GetTextFaceA(m_hAttribDC, count, face); }

int CDC::GetTextFace(CString& face) const {
  // LF_FACESIZE includes the terminator. The zero fill means that a failed call leaves face empty.
  std::vector<char> buffer(LF_FACESIZE, '\0');
  const int length = ::GetTextFaceA(m_hAttribDC, LF_FACESIZE, buffer.data());
  face = buffer.data();
  return length;
}

UINT CDC::SetTextAlign(UINT flags) {
  // Stays the answer when neither handle is set.
  UINT old = GDI_ERROR;
  // The order is the reverse of the other paired setters: the attribute DC comes last, so its
  // former alignment is returned, matching what GetTextAlign reads.
  if (m_hDC != m_hAttribDC) old = ::SetTextAlign(m_hDC, flags);
  if (m_hAttribDC) old = ::SetTextAlign(m_hAttribDC, flags);
  return old;
}

UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
