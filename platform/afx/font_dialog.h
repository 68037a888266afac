// CFontDialog: our font chooser, a dialog built on the standard controls. It offers the
// installed font families and the Windows faces the graphics layer maps to them, four
// styles, point sizes, and with CF_EFFECTS strike-out, underline and one of sixteen named
// colours (or the colour it was given). A sample shows the choice as it is made.
//
// On OK the chosen description is in m_lf (and *m_cf.lpLogFont): lfHeight is the negative
// character height of the size in points on the screen (-MulDiv(points, LOGPIXELSY, 72)),
// m_cf.iPointSize the size in tenths of a point, m_cf.rgbColors the colour. The other fields
// of the description it was given (character set, pitch and family, quality) stay.
#pragma once

#include <vector>

#include "platform/afx/dialog.h"
#include "platform/afx/string.h"

class CDC;

// ChooseFont flags and font types.
constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_SHOWHELP = 0x00000004;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
constexpr DWORD CF_NOFACESEL = 0x00080000;
constexpr DWORD CF_NOSTYLESEL = 0x00100000;
constexpr DWORD CF_NOSIZESEL = 0x00200000;
constexpr WORD BOLD_FONTTYPE = 0x0100;
constexpr WORD ITALIC_FONTTYPE = 0x0200;
constexpr WORD REGULAR_FONTTYPE = 0x0400;
constexpr WORD SCREEN_FONTTYPE = 0x2000;

struct CHOOSEFONTA {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LPLOGFONTA lpLogFont;
  INT iPointSize;  // Tenths of a point.
  DWORD Flags;     // NOLINT(readability-identifier-naming): the platform's field name
  COLORREF rgbColors;
  LPARAM lCustData;
  void* lpfnHook;  // Hooks are not called here.
  LPCSTR lpTemplateName;
  HINSTANCE hInstance;
  LPSTR lpszStyle;
  WORD nFontType;
  WORD alignment;
  INT nSizeMin;  // With CF_LIMITSIZE, the sizes offered in points.
  INT nSizeMax;
};

class CFontDialog : public CDialog {
  DECLARE_DYNAMIC(CFontDialog)

 public:
  // pdcPrinter is not used: only screen fonts are offered.
  explicit CFontDialog(LPLOGFONTA lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                       CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

  CHOOSEFONTA m_cf{};
  LOGFONTA m_lf{};

  INT_PTR DoModal() override;

  void GetCurrentFont(LPLOGFONTA lplf);
  CString GetFaceName() const;
  CString GetStyleName() const;
  int GetSize() const;
  COLORREF GetColor() const;
  int GetWeight() const;
  BOOL IsStrikeOut() const;
  BOOL IsUnderline() const;
  BOOL IsBold() const;
  BOOL IsItalic() const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  void OnChoiceChanged();

  DECLARE_MESSAGE_MAP()

 private:
  void FillFaces();
  void FillSizes(int points);
  void FillColours();
  // The description and colour the controls show now.
  void ReadChoice(LOGFONTA& lf, int& points, COLORREF& colour) const;

  char m_szStyle[32] = {};
};

namespace uao::afx {

// The face names the font chooser offers: the installed scalable families, and the Windows
// faces whose kind of font is installed. Sorted, without duplicates.
std::vector<CString> ChooserFaces();

}  // namespace uao::afx
