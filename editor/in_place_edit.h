// CMyEdit: the borderless, transparent multi-line edit control in which free text is typed
// over the page. It paints only its text, so the page stays visible behind it, asks its
// parent to repaint the page under every change, and grows to the right and downwards with
// the text, never beyond its limit rectangle.
//
// Ownership: the free text being edited makes its CMyEdit in ToEdit, keeps it in pEdit and
// deletes it when editing ends (RemoveTracker, RemoveEdit); a host never deletes one.
//
// Sizes and coordinates are device pixels; the window's placement and the limit are in the
// parent's client coordinates. Text is bytes in the ANSI code page; a double-byte character
// is one character for the limit of 1024 characters, for Backspace and for the caret.
#pragma once

#include "editor/text_extent.h"
#include "platform/afx/dc.h"
#include "platform/afx/edit.h"
#include "platform/afx/font.h"
#include "platform/afx/geometry.h"
#include "platform/afx/string.h"
#include "platform/win/types.h"

class CMyEdit : public CEdit {
 public:
  // Red text in the 12-point "System" font.
  CMyEdit();
  CMyEdit(LOGFONTA* font, COLORREF color);
  // Destroys the window, then deletes the font it was using.
  ~CMyEdit() override;
  CMyEdit(const CMyEdit&) = delete;
  CMyEdit& operator=(const CMyEdit&) = delete;

  // Only the right and bottom limit the growth. An empty rectangle stands for the parent's
  // whole client area.
  void SetLimitRect(CRect rc);
  // Replaces the control's font, sizes the window to the text and repaints the parent. When
  // the font cannot be made, the control keeps the one it has.
  void SetFont(LOGFONTA* font);
  // Sizes the window to its text plus two letters A of slack, within the limit; the left
  // and top never change.
  void DoPlacement();
  // Whether the text was empty when the control last lost the focus.
  int IsEmpty();

  // The most characters the text may hold.
  static constexpr int kMaxChars = 1024;

  BOOL bTextEmpty = 0;
  CFont* pEditFont = nullptr;
  RECT rcGrowLimit{0, 0, 0, 0};
  int iMaxLineRight = 0;
  int iMaxNewLineBottom = 0;
  COLORREF crEditText = 0x000000FF;
  BOOL bLostFocus = 0;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
  afx_msg void OnSetfocus();
  afx_msg void OnKillfocus();
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnPaint();
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  int LineHeight() { return Letter().cy; }
  // The letter A in the control's font, measured again when the font changes.
  CSize Letter();
  // The size of text in the control's current font, measured as DrawText with DT_CALCRECT
  // and DT_NOPREFIX measures it from (0, 0, 0, 0).
  CSize Measure(LPCSTR text, int count);
  CSize Measure(const CString& text) { return Measure(text, text.GetLength()); }
  // The window's rectangle in the parent's client coordinates.
  CRect Placement() const;
  // The laid-out line `line`, at most its first 1023 bytes.
  CString LineText(int line) const;
  // The caret in the parent's client coordinates.
  CPoint CaretInParent() const;
  // Invalidates the parent over area without erasing; with bNow it repaints at once.
  void RepaintParent(const CRect& area, bool bNow);
  // The bytes to insert for nChar, or false when the character is refused.
  bool TakeInsert(UINT nChar, UINT nRepCnt, CString& insert);

  // What measuring found for the font last measured, and for the text line by line.
  CBitmap measuringBitmap_;
  CDC measuring_;
  HGDIOBJ measuredFont_ = nullptr;
  CSize letter_;
  uao::editor::TextExtent extent_;
};
