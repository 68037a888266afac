// CSliderCtrl: the class library's object for a trackbar (msctls_trackbar32).
#pragma once

#include "platform/afx/wnd.h"

// Construction takes no window details; Create supplies the style, rectangle, parent and control
// ID in a second step.
class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)

 public:
  CSliderCtrl() = default;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetLineSize() const;
  int SetLineSize(int nSize);
  int GetPageSize() const;
  int SetPageSize(int nSize);
  int GetRangeMax() const;
  int GetRangeMin() const;
  void GetRange(int& nMin, int& nMax) const;
  // The redraw flag defaults to FALSE here and in SetRangeMax, so both limits can be set in turn
  // and a repaint asked for on the second call alone.
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  int GetPos() const;
  // Redraws the thumb at its new place.
  void SetPos(int nPos);
  void GetChannelRect(LPRECT lprc) const;
  void GetThumbRect(LPRECT lprc) const;
  BOOL SetTic(int nTic);
  void SetTicFreq(int nFreq);
  void ClearTics(BOOL bRedraw = FALSE);
  int GetNumTics() const;
};
