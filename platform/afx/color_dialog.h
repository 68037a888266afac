// CColorDialog: our colour chooser, a dialog built on the standard controls: 48 basic
// colours, 16 custom colours kept for the process, and the red, green and blue of the
// current colour to type in, with a preview. On OK the chosen colour is m_cc.rgbResult.
#pragma once

#include "platform/afx/dialog.h"

constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_SHOWHELP = 0x00000008;
constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

struct CHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // 16 colours.
  DWORD Flags;             // NOLINT(readability-identifier-naming): the platform's field name
  LPARAM lCustData;
  void* lpfnHook;  // Hooks are not called here.
  LPCSTR lpTemplateName;
};

class CColorDialog : public CDialog {
  DECLARE_DYNAMIC(CColorDialog)

 public:
  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

  CHOOSECOLORA m_cc{};

  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  // The colour the dialog shows, also while it runs.
  void SetCurrentColor(COLORREF clr);
  static COLORREF* GetSavedCustomColors();

  // The basic colours, row by row.
  static const COLORREF* BasicColors();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()

 private:
  void ShowCurrent();
  void ReadComponents();

  COLORREF m_current = 0;
  bool m_settingComponents = false;
  int m_nextCustom = 0;
};
