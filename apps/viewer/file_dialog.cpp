/*
 * Runs two modal dialogs built from item tables in memory: one asks for a path and, if wanted, a
 * file version, the other what to do with unsaved changes. ChooseFile and AskSaveChanges each make
 * a template, hand it to a dialog object and read the answer after DoModal returns. The dialog
 * classes copy values into the controls when the dialog opens, and FileDialog copies them back on
 * OK.
 */
#include "apps/viewer/file_dialog.h"

#include <array>

#include "platform/user/controls/controls.h"

namespace uao::viewer {
namespace {

constexpr int kPathId = 100;
constexpr int kVersionId = 101;

constexpr std::array<LPCSTR, 3> kVersionNames{"Version 2003", "Version 98", "Version 1"};
// Entry i belongs to entry i of kVersionNames: the list's selection index is used directly as an
// index here, so both arrays must change together.
constexpr std::array<FileVersion, 3> kVersions{FileVersion::k2003, FileVersion::k98, FileVersion::k1};

constexpr user::DialogItem kPathItems[] = {
    {WC_STATICA, "File:", SS_LEFT | WS_VISIBLE, 0, 7, 9, 24, 8, -1},
    {WC_EDITA, "", ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | WS_TABSTOP, 0, 34, 7, 200, 12, kPathId},
    {WC_BUTTONA, "OK", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 130, 26, 50, 14, IDOK},
    {WC_BUTTONA, "Cancel", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 184, 26, 50, 14, IDCANCEL},
};

constexpr user::DialogItem kSaveItems[] = {
    {WC_STATICA, "File:", SS_LEFT | WS_VISIBLE, 0, 7, 9, 24, 8, -1},
    {WC_EDITA, "", ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | WS_TABSTOP, 0, 34, 7, 200, 12, kPathId},
    {WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL, 0, 34, 26, 80, 60, kVersionId,
     kVersionNames},
    {WC_BUTTONA, "OK", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 130, 26, 50, 14, IDOK},
    {WC_BUTTONA, "Cancel", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 184, 26, 50, 14, IDCANCEL},
};

class FileDialog : public CDialog {
 public:
  // askVersion must be true only with a template that has the kVersionId list; ChooseFile picks
  // both by the same flag.
  FileDialog(FileChoice choice, bool askVersion) : choice_(std::move(choice)), askVersion_(askVersion) {}

  const FileChoice& Choice() const { return choice_; }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemText(kPathId, choice_.path.c_str());
    if (askVersion_) {
      for (size_t i = 0; i < kVersions.size(); ++i) {
        if (kVersions[i] == choice_.version) SendDlgItemMessage(kVersionId, CB_SETCURSEL, i);
      }
    }
    // The whole path is selected, so typing replaces it.
    SendDlgItemMessage(kPathId, EM_SETSEL, 0, -1);
    GotoDlgCtrl(GetDlgItem(kPathId));
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it choose the
    // focus itself.
    return FALSE;
  }

  void OnOK() override {
    // The controls are read before CDialog::OnOK, which ends the dialog.
    CString path;
    GetDlgItemText(kPathId, path);
    choice_.path = static_cast<LPCSTR>(path);
    if (askVersion_) {
      const auto selected = static_cast<int>(SendDlgItemMessage(kVersionId, CB_GETCURSEL));
      // CB_GETCURSEL answers -1 when nothing is selected; the version given at the start then
      // stays.
      if (selected >= 0) choice_.version = kVersions[static_cast<size_t>(selected)];
    }
    CDialog::OnOK();
  }

 private:
  FileChoice choice_;
  bool askVersion_;
};

constexpr int kDiscardId = 102;
constexpr int kQuestionId = 103;

constexpr user::DialogItem kSaveChangesItems[] = {
    {WC_STATICA, "", SS_LEFT | WS_VISIBLE, 0, 7, 7, 227, 16, kQuestionId},
    {WC_BUTTONA, "Save", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 76, 28, 50, 14, IDOK},
    {WC_BUTTONA, "Discard", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 130, 28, 50, 14, kDiscardId},
    {WC_BUTTONA, "Cancel", BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 184, 28, 50, 14, IDCANCEL},
};

class SaveChangesDialog : public CDialog {
 public:
  explicit SaveChangesDialog(std::string question) : question_(std::move(question)) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetDlgItemText(kQuestionId, question_.c_str());
    return TRUE;
  }

  // CDialog closes by itself for IDOK and IDCANCEL only, so a click on Discard has to end the
  // dialog here, with IDNO as DoModal's result.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == kDiscardId && HIWORD(wParam) == BN_CLICKED) {
      EndDialog(IDNO);
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }

 private:
  std::string question_;
};

// Sizes are in dialog units. The width of 241 leaves a margin of 7 right of the Cancel button,
// which ends at 184 + 50 = 234; a height of 49 leaves the same below buttons ending at 28 + 14 =
// 42.
user::DialogTemplate Template(const char* caption, std::span<const user::DialogItem> items, short height) {
  return user::DialogTemplate{user::kDialogTemplateSignature,
                              DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                              0,
                              0,
                              0,
                              241,
                              height,
                              caption,
                              "MS Sans Serif",
                              8,
                              items};
}

}  // namespace

int AskSaveChanges(CWnd* owner, const std::string& annotationPath) {
  const user::DialogTemplate dialogTemplate = Template("Unsaved changes", kSaveChangesItems, 49);
  SaveChangesDialog dialog("Save the changes to " + annotationPath + "?");
  dialog.InitModalIndirect(&dialogTemplate, owner);
  const INT_PTR answer = dialog.DoModal();
  // Any other result, such as that of a dialog that failed to open, counts as Cancel, so changes
  // are not discarded without an explicit answer.
  return answer == IDOK ? IDYES : answer == IDNO ? IDNO : IDCANCEL;
}

std::optional<FileChoice> ChooseFile(CWnd* owner, const char* caption, const std::string& path, bool askVersion,
                                     FileVersion version) {
  const user::DialogTemplate dialogTemplate{
      user::kDialogTemplateSignature,
      DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      0,
      0,
      0,
      241,
      47,
      caption,
      "MS Sans Serif",
      8,
      askVersion ? std::span<const user::DialogItem>(kSaveItems) : std::span<const user::DialogItem>(kPathItems)};
  FileDialog dialog(FileChoice{path, version}, askVersion);
  dialog.InitModalIndirect(&dialogTemplate, owner);
  if (dialog.DoModal() != IDOK || dialog.Choice().path.empty()) return std::nullopt;
  return dialog.Choice();
}

}  // namespace uao::viewer
