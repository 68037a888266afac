/*
 * Runs a modal font chooser on standard combo boxes, check boxes and an owner-drawn sample. The
 * constructor records where the result goes, and OnInitDialog fills the controls from m_lf and
 * m_cf. From then on the controls hold the choice: ReadChoice rebuilds a description from them
 * when the sample is painted, when the current font is asked for and on OK. OnOK stores the result
 * in m_lf and m_cf, where the simple getters find it. Sizes pass between points and pixels by the
 * screen's resolution, so PointsOf and ReadChoice have to agree on the conversion.
 */
#include "platform/afx/font_dialog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/font_match.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/controls.h"

IMPLEMENT_DYNAMIC(CFontDialog, CDialog)

namespace {

// The group box and the colour label have ids of their own, unlike the other captions, because
// OnInitDialog hides them when effects are not wanted.
constexpr int kFace = 1136;
constexpr int kStyle = 1137;
constexpr int kSize = 1138;
constexpr int kColour = 1139;
constexpr int kStrikeOut = 1040;
constexpr int kUnderline = 1041;
constexpr int kEffects = 1072;
constexpr int kColourLabel = 1091;
constexpr int kSample = 1092;

constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
// A drop-down list takes no typed text, so the selected index is enough to read a choice back.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | kTab;
// Only the face list sorts itself. The style list must keep its insertion order because the index
// carries meaning, and a text sort would put size 10 before 8. The colour list is owner-drawn but
// keeps its strings, which leaves the item data free for the colour value.
constexpr uao::user::DialogItem kItems[] = {
    {WC_STATICA, "&Font:", SS_LEFT | WS_VISIBLE, 0, 7, 7, 98, 9, IDC_STATIC},
    {WC_COMBOBOXA, nullptr, kList | CBS_SORT, 0, 7, 17, 98, 110, kFace},
    {WC_STATICA, "Font st&yle:", SS_LEFT | WS_VISIBLE, 0, 112, 7, 60, 9, IDC_STATIC},
    {WC_COMBOBOXA, nullptr, kList, 0, 112, 17, 60, 70, kStyle},
    {WC_STATICA, "&Size:", SS_LEFT | WS_VISIBLE, 0, 179, 7, 32, 9, IDC_STATIC},
    {WC_COMBOBOXA, nullptr, kList, 0, 179, 17, 32, 110, kSize},
    {WC_BUTTONA, "OK", BS_DEFPUSHBUTTON | kTab, 0, 218, 17, 50, 14, IDOK},
    {WC_BUTTONA, "Cancel", BS_PUSHBUTTON | kTab, 0, 218, 35, 50, 14, IDCANCEL},
    {WC_BUTTONA, "Effects", BS_GROUPBOX | WS_VISIBLE, 0, 7, 40, 98, 64, kEffects},
    {WC_BUTTONA, "Stri&keout", BS_AUTOCHECKBOX | kTab, 0, 13, 52, 80, 10, kStrikeOut},
    {WC_BUTTONA, "&Underline", BS_AUTOCHECKBOX | kTab, 0, 13, 65, 80, 10, kUnderline},
    {WC_STATICA, "&Color:", SS_LEFT | WS_VISIBLE, 0, 13, 78, 80, 9, kColourLabel},
    {WC_COMBOBOXA, nullptr, kList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 0, 13, 88, 86, 110, kColour},
    {WC_BUTTONA, "Sample", BS_GROUPBOX | WS_VISIBLE, 0, 112, 55, 156, 49, IDC_STATIC},
    {WC_STATICA, "", SS_OWNERDRAW | WS_VISIBLE, 0, 118, 66, 144, 33, kSample},
};
constexpr uao::user::DialogTemplate kTemplate{uao::user::kDialogTemplateSignature,
                                              DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                              0,
                                              0,
                                              0,
                                              275,
                                              110,
                                              "Font",
                                              "MS Sans Serif",
                                              8,
                                              kItems};

struct NamedColour {
  const char* name;
  COLORREF colour;
};
constexpr NamedColour kColours[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

// The index is a pair of bits: 2 for bold, 1 for italic. OnInitDialog builds it and ReadChoice
// takes it apart, so the order here cannot change alone.
constexpr const char* kStyleNames[] = {"Regular", "Italic", "Bold", "Bold Italic"};
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The Windows faces the graphics layer maps to a kind of font.
constexpr const char* kWindowsFaces[] = {"Arial",     "Courier New",     "Georgia", "Lucida Console", "MS Gothic",
                                         "MS Mincho", "MS Sans Serif",   "MingLiU", "SimSun",         "System",
                                         "Tahoma",    "Times New Roman", "Verdana", "Gulim"};

// value * num / den rounded half away from zero, for non-negative values.
int Scale(int value, int num, int den) { return den > 0 ? (2 * value * num + den) / (2 * den) : 0; }

int ScreenDpi() { return uao::gdi::ScreenDpi(); }

// The size in points of a description: a negative height is the character height, a
// positive one the cell, whose internal leading is not part of the size.
int PointsOf(const LOGFONTA& lf) {
  // At 96 dpi a height of -13 gives 13 * 72 / 96 = 9.75, which rounds to 10 points; ReadChoice
  // turns 10 points back into -13.
  int characterHeight = -lf.lfHeight;
  if (lf.lfHeight >= 0) {
    // A cell height says nothing about the leading until a font is realized, so one is created and
    // measured in a memory DC. A cell of 16 with an internal leading of 3 leaves a character
    // height of 13. A height of 0 also comes this way and yields the default font's size.
    HFONT font = CreateFontIndirectA(&lf);
    HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // The font has to leave the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    characterHeight = tm.tmHeight - tm.tmInternalLeading;
  }
  return std::max(1, Scale(characterHeight, 72, ScreenDpi()));
}

// A match alone proves little, since the matcher may settle for a substitute. The face counts as
// installed only if the matched family is among those listed for the face's kind.
bool FaceIsInstalled(const char* face) {
  LOGFONTA lf{};
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  lf.lfWeight = FW_NORMAL;
  const std::optional<uao::gdi::FontMatch> match = uao::gdi::MatchFont(lf);
  if (!match) return false;
  for (const char* const* family = uao::gdi::FamiliesOf(uao::gdi::ClassifyFace(face, DEFAULT_CHARSET, 0)); *family;
       ++family) {
    if (match->family == *family) return true;
  }
  return false;
}

// Narrowing to int keeps CB_ERR at -1, so callers can test for a negative result.
int SendInt(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  return static_cast<int>(SendMessageA(hwnd, msg, wParam, lParam));
}

std::string Selected(HWND combo) {
  const int index = SendInt(combo, CB_GETCURSEL);
  if (index < 0) return "";
  // The reported length leaves out the terminator that CB_GETLBTEXT also writes, hence one extra
  // byte, which the resize then drops.
  std::string text(static_cast<size_t>(SendInt(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index))) + 1, '\0');
  text.resize(static_cast<size_t>(
      SendInt(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

}  // namespace

namespace uao::afx {

std::vector<CString> ChooserFaces() {
  std::set<std::string> faces;
  // If fontconfig fails to start, the families are skipped and the Windows faces are still tried.
  if (FcInit() == FcTrue) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    for (int i = 0; set != nullptr && i < set->nfont; ++i) {
      FcChar8* family = nullptr;
      // The first name of a family is its own; later ones are translations.
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch) {
        // The string belongs to the font set, so it is copied before the set is destroyed below.
        const std::string name(reinterpret_cast<const char*>(family));
        // A longer name would not fit in lfFaceName with its terminator, and a cut-off name would
        // no longer name the family.
        if (name.size() < LF_FACESIZE) faces.insert(name);
      }
    }
    if (set != nullptr) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
  }
  for (const char* face : kWindowsFaces) {
    if (FaceIsInstalled(face)) faces.insert(face);
  }
  std::vector<CString> out;
  out.reserve(faces.size());
  for (const std::string& face : faces) out.emplace_back(face.c_str());
  return out;
}

}  // namespace uao::afx

BEGIN_MESSAGE_MAP(CFontDialog, CDialog)
ON_WM_DRAWITEM()
ON_CBN_SELCHANGE(kFace, OnChoiceChanged)
ON_CBN_SELCHANGE(kStyle, OnChoiceChanged)
ON_CBN_SELCHANGE(kSize, OnChoiceChanged)
ON_CBN_SELCHANGE(kColour, OnChoiceChanged)
ON_BN_CLICKED(kStrikeOut, OnChoiceChanged)
ON_BN_CLICKED(kUnderline, OnChoiceChanged)
END_MESSAGE_MAP()

CFontDialog::CFontDialog(LPLOGFONTA lplfInitial, DWORD dwFlags, CDC* /*pdcPrinter*/, CWnd* pParentWnd) {
  InitModalIndirect(&kTemplate, pParentWnd);
  m_cf.lStructSize = sizeof m_cf;
  m_cf.Flags = dwFlags;
  // Points into this object, so the style text is reachable through m_cf only while the dialog
  // object lives.
  m_cf.lpszStyle = m_szStyle;
  m_cf.nFontType = SCREEN_FONTTYPE;
  if (lplfInitial != nullptr) {
    m_lf = *lplfInitial;
    // OnOK writes the result through this pointer, so the caller's structure must outlive the
    // dialog run. Without one the pointer leads to m_lf and that write changes nothing further.
    m_cf.lpLogFont = lplfInitial;
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
  } else {
    m_cf.lpLogFont = &m_lf;
  }
}

INT_PTR CFontDialog::DoModal() {
  // Taken at each run rather than in the constructor, so it reflects the parent's window as it is
  // now.
  m_cf.hwndOwner = m_pParentWnd != nullptr ? m_pParentWnd->GetSafeHwnd() : nullptr;
  return CDialog::DoModal();
}

void CFontDialog::FillFaces() {
  const HWND combo = ::GetDlgItem(m_hWnd, kFace);
  for (const CString& face : uao::afx::ChooserFaces()) {
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(face)));
  }
  const bool initial = (m_cf.Flags & CF_INITTOLOGFONTSTRUCT) != 0;
  // The bounded length copes with a face name that fills the whole array without a terminator.
  const std::string face(m_lf.lfFaceName, strnlen(m_lf.lfFaceName, LF_FACESIZE));
  int index = CB_ERR;
  if (initial && !face.empty()) {
    index = SendInt(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face.c_str()));
    // A face the chooser does not know is still offered, so that OK keeps it.
    if (index == CB_ERR) index = SendInt(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
  }
  // With no initial face the index is still CB_ERR, and the first face in the list is selected.
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(std::max(index, 0)), 0);
}

void CFontDialog::FillSizes(int points) {
  const HWND combo = ::GetDlgItem(m_hWnd, kSize);
  const bool limited = (m_cf.Flags & CF_LIMITSIZE) != 0;
  // The set puts the sizes in numeric order and absorbs a duplicate, so an unusual initial size
  // such as 13 lands between 12 and 14.
  std::set<int> sizes(std::begin(kSizes), std::end(kSizes));
  sizes.insert(points);
  for (int size : sizes) {
    if (limited && (size < m_cf.nSizeMin || size > m_cf.nSizeMax)) continue;
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(size).c_str()));
  }
  // An initial size outside the limits was not added and is not found, so the first size is
  // selected: with limits 12 to 20 and 10 points, that is 12.
  const int index = SendInt(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(std::to_string(points).c_str()));
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(std::max(index, 0)), 0);
}

// Each entry carries its colour as item data, which both the painting and ReadChoice use; the name
// is only for display.
void CFontDialog::FillColours() {
  const HWND combo = ::GetDlgItem(m_hWnd, kColour);
  int selected = -1;
  for (const NamedColour& named : kColours) {
    const int index = SendInt(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(named.name));
    SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(named.colour));
    if (named.colour == m_cf.rgbColors) selected = index;
  }
  // A colour that equals none of the named ones gets an entry of its own, so that OK returns it
  // unchanged.
  if (selected < 0) {
    selected = SendInt(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Custom"));
    SendMessageA(combo, CB_SETITEMDATA, static_cast<WPARAM>(selected), static_cast<LPARAM>(m_cf.rgbColors));
  }
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

BOOL CFontDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const bool initial = (m_cf.Flags & CF_INITTOLOGFONTSTRUCT) != 0;
  // Without an initial description, whatever m_lf held is discarded on every run. A caller can
  // also fill m_lf directly and set the flag to have it used.
  if (!initial) {
    m_lf = LOGFONTA{};
    m_lf.lfWeight = FW_NORMAL;
    m_lf.lfCharSet = DEFAULT_CHARSET;
  }
  FillFaces();
  const HWND style = ::GetDlgItem(m_hWnd, kStyle);
  for (const char* name : kStyleNames) SendMessageA(style, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  // Weight 700 with italic gives 2 + 1 = 3, "Bold Italic". Weights from 600 up show as bold, and
  // lighter ones as regular.
  const int styleIndex = (m_lf.lfWeight >= 600 ? 2 : 0) + (m_lf.lfItalic != 0 ? 1 : 0);
  SendMessageA(style, CB_SETCURSEL, static_cast<WPARAM>(styleIndex), 0);
  FillSizes(initial ? PointsOf(m_lf) : 10);
  FillColours();
  CheckDlgButton(kStrikeOut, m_lf.lfStrikeOut != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kUnderline, m_lf.lfUnderline != 0 ? BST_CHECKED : BST_UNCHECKED);
  if ((m_cf.Flags & CF_EFFECTS) == 0) {
    // ReadChoice skips these controls under the same flag, so the given strike-out, underline and
    // colour pass through unchanged.
    for (int id : {kEffects, kStrikeOut, kUnderline, kColourLabel, kColour}) {
      ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
      ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    }
  }
  // TRUE leaves setting the initial focus to the dialog manager.
  return TRUE;
}

// Needs the dialog's window, since it reads the live controls. It starts from m_lf so that fields
// without a control, such as the character set, survive, and it changes no member.
void CFontDialog::ReadChoice(LOGFONTA& lf, int& points, COLORREF& colour) const {
  lf = m_lf;
  const std::string face = Selected(::GetDlgItem(m_hWnd, kFace));
  // Clears the old name including the last byte, which the copy below never writes and which must
  // stay the terminator.
  std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
  std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  const int style = SendInt(::GetDlgItem(m_hWnd, kStyle), CB_GETCURSEL);
  // Weights collapse to two values here: an initial 600 comes back as 700, and 300 as 400.
  lf.lfWeight = style >= 2 ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style & 1) != 0 ? 1 : 0;
  points = std::max(1, std::atoi(Selected(::GetDlgItem(m_hWnd, kSize)).c_str()));
  lf.lfHeight = -Scale(points, ScreenDpi(), 72);
  // Zero lets the width follow the new height instead of keeping one meant for the old size.
  lf.lfWidth = 0;
  colour = m_cf.rgbColors;
  if ((m_cf.Flags & CF_EFFECTS) != 0) {
    lf.lfStrikeOut = IsDlgButtonChecked(kStrikeOut) == BST_CHECKED ? 1 : 0;
    lf.lfUnderline = IsDlgButtonChecked(kUnderline) == BST_CHECKED ? 1 : 0;
    const HWND combo = ::GetDlgItem(m_hWnd, kColour);
    const int index = SendInt(combo, CB_GETCURSEL);
    if (index >= 0) colour = static_cast<COLORREF>(SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
  }
}

// No background erase is requested because OnDrawItem fills the sample's whole rectangle itself.
void CFontDialog::OnChoiceChanged() { ::InvalidateRect(::GetDlgItem(m_hWnd, kSample), nullptr, FALSE); }

void CFontDialog::OnOK() {
  LOGFONTA lf{};
  int points = 0;
  COLORREF colour = 0;
  ReadChoice(lf, points, colour);
  // Stored before the base class ends the dialog, so the getters work once the controls are gone.
  m_lf = lf;
  *m_cf.lpLogFont = lf;
  // A choice of 12 points is stored as 120.
  m_cf.iPointSize = points * 10;
  m_cf.rgbColors = colour;
  m_cf.nFontType = static_cast<WORD>(SCREEN_FONTTYPE | (lf.lfWeight >= 600 ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
                                     (lf.lfItalic != 0 ? ITALIC_FONTTYPE : 0));
  const std::string style = Selected(::GetDlgItem(m_hWnd, kStyle));
  // The buffer starts zeroed and its last byte is never written, so the text stays terminated.
  std::strncpy(m_szStyle, style.c_str(), sizeof m_szStyle - 1);
  CDialog::OnOK();
}

// Paints one row of the colour list or the sample, and leaves other controls to the base class.
void CFontDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT item) {
  const HDC dc = item->hDC;
  const RECT r = item->rcItem;
  if (nIDCtl == kColour) {
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    HBRUSH back = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    FillRect(dc, &r, back);
    DeleteObject(back);
    // An item id of -1 means there is no item to show, so the background is all that is drawn.
    if (item->itemID == static_cast<UINT>(-1)) return;
    const LONG side = r.bottom - r.top - 4;
    // The swatch is twice as wide as high, with a margin of 2: a row 16 high gives one of 24 by
    // 12.
    const RECT swatch{r.left + 2, r.top + 2, r.left + 2 + 2 * side, r.bottom - 2};
    HBRUSH fill = CreateSolidBrush(static_cast<COLORREF>(item->itemData));
    FillRect(dc, &swatch, fill);
    DeleteObject(fill);
    FrameRect(dc, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Asks for the row being drawn, which need not be the selected one, so Selected would not do
    // here.
    const std::string name = [&] {
      std::string text(static_cast<size_t>(SendInt(item->hwndItem, CB_GETLBTEXTLEN, item->itemID)) + 1, '\0');
      text.resize(static_cast<size_t>(
          SendInt(item->hwndItem, CB_GETLBTEXT, item->itemID, reinterpret_cast<LPARAM>(text.data()))));
      return text;
    }();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text{swatch.right + 4, r.top, r.right, r.bottom};
    DrawTextA(dc, name.c_str(), static_cast<int>(name.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  if (nIDCtl == kSample) {
    LOGFONTA lf{};
    int points = 0;
    COLORREF colour = 0;
    ReadChoice(lf, points, colour);
    // A system colour brush belongs to the system and is not deleted, unlike the solid brushes
    // above.
    HBRUSH back = GetSysColorBrush(COLOR_3DFACE);
    FillRect(dc, &r, back);
    HFONT font = CreateFontIndirectA(&lf);
    const HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT text = r;
    DrawTextA(dc, "AaBbYyZz", 8, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Restores the DC's own font first, because a selected font must not be deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    return;
  }
  CDialog::OnDrawItem(nIDCtl, item);
}

// While the dialog is open this reports what the controls show, even before OK; otherwise it gives
// the stored description.
void CFontDialog::GetCurrentFont(LPLOGFONTA lplf) {
  if (lplf == nullptr) return;
  if (m_hWnd != nullptr) {
    int points = 0;
    COLORREF colour = 0;
    ReadChoice(*lplf, points, colour);
    return;
  }
  *lplf = m_lf;
}

CString CFontDialog::GetFaceName() const {
  return CString(std::string(m_lf.lfFaceName, strnlen(m_lf.lfFaceName, LF_FACESIZE)).c_str());
}
// Empty until OK has been chosen, since only OnOK fills the buffer.
CString CFontDialog::GetStyleName() const { return CString(m_szStyle); }
// In tenths of a point, and set by OnOK, not from the initial description.
int CFontDialog::GetSize() const { return m_cf.iPointSize; }
COLORREF CFontDialog::GetColor() const { return m_cf.rgbColors; }
int CFontDialog::GetWeight() const { return m_lf.lfWeight; }
BOOL CFontDialog::IsStrikeOut() const { return m_lf.lfStrikeOut != 0 ? TRUE : FALSE; }
BOOL CFontDialog::IsUnderline() const { return m_lf.lfUnderline != 0 ? TRUE : FALSE; }
BOOL CFontDialog::IsBold() const { return m_lf.lfWeight >= FW_BOLD ? TRUE : FALSE; }
BOOL CFontDialog::IsItalic() const { return m_lf.lfItalic != 0 ? TRUE : FALSE; }
