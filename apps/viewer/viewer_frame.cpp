/*
 * Runs a top-level window that lays out its child windows and carries out the user's commands on
 * one session. Commands from OnCommand, keys, characters and the context menu all meet in Run,
 * which passes them to one method each. Those that change the annotations first end any in-place
 * editing or work on the selected one, and then call ViewChanged, which rebuilds the status bar,
 * scroll bars, pressed tool and title from the present state. The view refers to the session, so
 * another page is shown by building a complete new session and then replacing both in a fixed
 * order.
 */
#include "apps/viewer/viewer_frame.h"

#include <filesystem>

#include "apps/viewer/annotation_file.h"
#include "apps/viewer/desktop_clipboard.h"
#include "apps/viewer/file_dialog.h"
#include "apps/viewer/page_export.h"
#include "apps/viewer/popup_menu.h"
#include "apps/viewer/recent_files.h"
#include "apps/viewer/stamp_picture.h"
#include "page/sidecar.h"
#include "platform/afx/dc.h"
#include "platform/afx/message_box.h"
#include "platform/afx/win_app.h"
#include "platform/user/controls/clipboard.h"
#include "platform/win/code_page.h"
#include "platform/win/global_memory.h"

namespace uao::viewer {
namespace {

constexpr UINT kToolBarId = 1;
constexpr UINT kViewId = 2;
constexpr UINT kStatusId = 3;
constexpr UINT kVerticalId = 4;
constexpr UINT kHorizontalId = 5;

// The clipboard format of annotations: a memory block of the document's blob functions.
constexpr UINT kAnnotationFormat = 0xC0A0;

const char* KindName(const CUAO& a) {
  static const char* const kNames[] = {"annotation", "area mark", "sticky note", "free text",
                                       "line",       "freehand",  "text stamp",  "bitmap stamp",
                                       "highlight",  "bookmark",  "masked stamp"};
  // The class says the kind; iType of a copy may be 0.
  const char* name = a.GetRuntimeClass()->m_lpszClassName;
  // Each kind is an index into kNames, so the two tables must be changed together. A class that is
  // not listed falls back to the first name.
  static const struct {
    const char* cls;
    int kind;
  } kClasses[] = {{"CUAOMark", 1},     {"CUAOSticker", 2},          {"CUAOText", 3},     {"CUAOLine", 4},
                  {"CUAOStroke", 5},   {"CUAOTextStamp", 6},        {"CUAOBmpStamp", 7}, {"CUAOTextHighlight", 8},
                  {"CUAOBookMark", 9}, {"CUAOBmpStampWithMask", 10}};
  for (const auto& c : kClasses) {
    if (std::string_view(name) == c.cls) return kNames[c.kind];
  }
  return kNames[0];
}

// Holds the frames without owning them: OnCreate adds a frame once its children exist, and
// OnDestroy takes it out.
std::vector<ViewerFrame*>& OpenFrames() {
  static std::vector<ViewerFrame*> frames;
  return frames;
}

}  // namespace

BEGIN_MESSAGE_MAP(ViewerFrame, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_WM_SETFOCUS()
ON_WM_DESTROY()
ON_MESSAGE(kHoverNotice, OnHover)
ON_MESSAGE(kDropFileMessage, OnDropFile)
END_MESSAGE_MAP()

ViewerFrame::ViewerFrame(std::unique_ptr<Session> session, FrameOptions options)
    : session_(std::move(session)),
      options_(options),
      vertical_(true, [this](int offset) { ScrollView(true, offset); }),
      horizontal_(false, [this](int offset) { ScrollView(false, offset); }) {}

// Changes one side and passes the other back as it is. ScrollTo holds the offset within the page,
// so a scroll bar may ask for more than there is.
void ViewerFrame::ScrollView(bool vertical, int offset) {
  ViewMapping& m = view_->Mapping();
  const POINT scroll = m.Scroll();
  m.ScrollTo(vertical ? POINT{scroll.x, offset} : POINT{offset, scroll.y});
  view_->MappingChanged();
}

ViewerFrame::~ViewerFrame() = default;

const std::vector<ViewerFrame*>& ViewerFrame::Frames() { return OpenFrames(); }

void ViewerFrame::OnDestroy() {
  // The frame leaves the list first, so that front() below cannot be the window that is going
  // away.
  std::erase(OpenFrames(), this);
  // The program ends with its last window: the next one becomes the main window.
  if (CWinThread* thread = AfxGetThread(); thread != nullptr && thread->m_pMainWnd == this && !OpenFrames().empty()) {
    thread->m_pMainWnd = OpenFrames().front();
  }
  CWnd::OnDestroy();
}

BOOL ViewerFrame::CreateFrame(int x, int y) {
  return CreateEx(0, nullptr, "uao-viewer", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, x, y, options_.size.cx,
                  options_.size.cy, nullptr, nullptr);
}

int ViewerFrame::OnCreate(LPCREATESTRUCT /*lpCreateStruct*/) {
  // Made before the children are created, as its address is needed for the Create call; the frame
  // joins the open list only at the end, so a failed creation, reported by -1, leaves no entry
  // there.
  view_ = std::make_unique<PageView>(*session_, *this);
  if (toolBar_.Create(this, kToolBarId) == FALSE || view_->Create(this, kViewId) == FALSE ||
      vertical_.Create(this, kVerticalId) == FALSE || horizontal_.Create(this, kHorizontalId) == FALSE ||
      status_.Create(this, kStatusId) == FALSE) {
    return -1;
  }
  view_->SetFocus();
  toolBar_.SetChecked(kToolBase);
  UpdateTitle();
  OpenFrames().push_back(this);
  return 0;
}

void ViewerFrame::PostNcDestroy() {
  // The frames are made with new and go with their windows.
  delete this;
}

void ViewerFrame::OnSize(UINT /*nType*/, int cx, int cy) {
  // Sizes can arrive while there is no view, before OnCreate has made it, and then there is
  // nothing to lay out.
  if (view_ == nullptr) return;
  // A mapping starts with a client size of 1, which marks a view that has not been laid out yet.
  // It is read before the windows move. Only such a view gets the starting zoom and the top left
  // corner, also after Replace; later resizes keep what the user chose.
  const bool first = view_->Mapping().Client().cx <= 1;
  toolBar_.MoveWindow(0, 0, cx, kToolBarHeight);
  status_.MoveWindow(0, cy - kStatusBarHeight, cx, kStatusBarHeight);
  // A window smaller than its bars would give zero or negative sides, so the view keeps at least
  // one pixel each way.
  const int viewWidth = std::max(1, cx - kScrollBarWidth);
  const int viewHeight = std::max(1, cy - kToolBarHeight - kStatusBarHeight - kScrollBarWidth);
  view_->MoveWindow(0, kToolBarHeight, viewWidth, viewHeight);
  vertical_.MoveWindow(viewWidth, kToolBarHeight, kScrollBarWidth, viewHeight);
  horizontal_.MoveWindow(0, kToolBarHeight + viewHeight, viewWidth, kScrollBarWidth);
  if (first) {
    ViewMapping& m = view_->Mapping();
    if (options_.zoomPercent.has_value()) {
      m.SetPercent(*options_.zoomPercent);
    } else {
      m.FitWidth();
    }
    m.ScrollTo(POINT{0, 0});
    view_->MappingChanged();
  }
}

void ViewerFrame::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
}

void ViewerFrame::OnSetFocus(CWnd* /*pOldWnd*/) {
  if (view_ != nullptr) view_->SetFocus();
}

void ViewerFrame::OnClose() {
  // Destroying the window ends in PostNcDestroy, which deletes this object, so no member may be
  // used after this call.
  if (ConfirmClose()) DestroyWindow();
}

// Yes counts as consent only if Save succeeds, so a failed write keeps the window and its changes.
// Any answer other than Yes or Cancel goes on without saving.
bool ViewerFrame::ConfirmClose() {
  if (!session_->Modified()) return true;
  const int answer = AskSaveChanges(this, session_->annotationPath);
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) return Save();
  return true;
}

LRESULT ViewerFrame::OnHover(WPARAM wParam, LPARAM /*lParam*/) {
  // The command is 0 when the mouse leaves the buttons; its tip is then empty, which clears the
  // hint in the status bar.
  hint_ = toolBar_.TipOf(static_cast<UINT>(wParam));
  ViewChanged();
  return 0;
}

LRESULT ViewerFrame::OnDropFile(WPARAM /*wParam*/, LPARAM lParam) {
  // Takes over the posted string at once, so it is freed on every way out, including when the file
  // cannot be opened.
  const std::unique_ptr<std::string> path(reinterpret_cast<std::string*>(lParam));
  if (path != nullptr) DropFile(*path);
  return 0;
}

// Builds a title such as "*scan.tif (page 2 of 5) - uao-viewer", where the star stands for unsaved
// changes and the page part is left out for a file of one page.
void ViewerFrame::UpdateTitle() {
  std::string name = std::filesystem::path(session_->page.path).filename().string();
  if (session_->page.count > 1) {
    name += " (page " + std::to_string(session_->page.number) + " of " + std::to_string(session_->page.count) + ")";
  }
  const std::string title = (session_->Modified() ? "*" : "") + name + " - uao-viewer";
  CString current;
  GetWindowText(current);
  // ViewChanged comes here on every mouse move over the page, so the title is set only when its
  // text differs.
  if (title != static_cast<LPCSTR>(current)) SetWindowText(title.c_str());
}

void ViewerFrame::ShowError(const std::string& text) { MessageBox(text.c_str(), "uao-viewer", MB_OK | MB_ICONERROR); }

void ViewerFrame::MouseAt(std::optional<POINT> page) {
  // The mouse left the tool bar for the view: its tip goes.
  if (toolBar_.HideTip()) hint_.clear();
  mouse_ = page;
  ViewChanged();
}

// Takes no argument saying what changed: everything is read afresh from the session, the mapping
// and the view, so any command can end with it. It needs a view, and must not be called between
// the reset and MakeView in Replace.
void ViewerFrame::ViewChanged() {
  StatusFields fields;
  if (mouse_.has_value()) fields.position = std::to_string(mouse_->x) + ", " + std::to_string(mouse_->y);
  fields.zoom = std::to_string(view_->Mapping().Percent()) + " %";
  const int count = session_->doc.lstRir.GetCount();
  fields.count = std::to_string(count) + (count == 1 ? " annotation" : " annotations");
  if (const CUAO* selected = session_->Selected()) fields.selected = KindName(*selected);
  fields.hint = hint_;
  status_.Show(fields);
  const ViewMapping& m = view_->Mapping();
  vertical_.SetRange(m.ViewSize().cy, m.Client().cy, m.Scroll().y);
  horizontal_.SetRange(m.ViewSize().cx, m.Client().cx, m.Scroll().x);
  // A tool's command is kToolBase plus its enumeration value, while Run uses the same difference
  // as an index into kTools. The order of kTools must therefore follow the enumeration.
  toolBar_.SetChecked(kToolBase + static_cast<UINT>(view_->CurrentTool()));
  UpdateTitle();
}

bool ViewerFrame::Save() {
  // An edit still open in the view is ended before the document is written, not after.
  view_->EndEditing();
  try {
    WriteAnnotations(session_->doc, session_->annotationPath, session_->version);
  } catch (const std::exception& e) {
    ShowError(e.what());
    return false;
  }
  // Reached only when the write did not throw; after an error the session still counts as
  // modified, and ConfirmClose will ask again.
  session_->MarkSaved();
  session_->doc.bModified = 0;
  ViewChanged();
  return true;
}

void ViewerFrame::Undo(bool redo) {
  view_->EndEditing();
  const bool done = redo ? session_->Redo() : session_->Undo();
  // With nothing to undo or redo the page is as it was, so no repaint is needed.
  if (!done) return;
  view_->Invalidate(FALSE);
  ViewChanged();
}

void ViewerFrame::DeleteSelected() {
  view_->EndEditing();
  CUAO* selected = session_->Selected();
  if (selected == nullptr) return;
  // The area has to be marked for repainting while the annotation still exists; after Delete the
  // pointer must not be used.
  view_->InvalidateAnnotation(*selected);
  session_->Delete(selected, "delete");
  ViewChanged();
}

// Puts a memory block of the selected annotation on both the desktop's clipboard and the process's
// own. Until SetClipboardData the block belongs to this method, so it is freed here when the
// clipboard cannot be opened.
void ViewerFrame::Copy() {
  view_->EndEditing();
  CUAO* selected = session_->Selected();
  if (selected == nullptr) return;
  void* block = nullptr;
  session_->doc.RirToMem(selected, &block);
  if (block == nullptr) return;
  if (OpenClipboard(m_hWnd) == FALSE) {
    session_->doc.FreeMem(block);
    return;
  }
  EmptyClipboard();
  // Has to come before SetClipboardData, while the block is still this method's to read.
  PutOnDesktop(block);
  // The clipboard owns the block from here on.
  SetClipboardData(kAnnotationFormat, block);
  CloseClipboard();
}

void ViewerFrame::Paste() {
  int added = 0;
  // The desktop's clipboard says what was copied last, in this process or another one.
  if (const std::optional<HGLOBAL> desktop = TakeFromDesktop(); desktop.has_value()) {
    // A value holding a null handle is an answer too: it ends the paste, and the process's own
    // clipboard is not tried. Only an empty optional leads there.
    if (*desktop == nullptr) return;
    added = session_->doc.AddRir(*desktop);
    // The block from the desktop is this method's to free, unlike the one from GetClipboardData
    // below, which stays with the clipboard.
    session_->doc.FreeMem(*desktop);
  } else {
    if (OpenClipboard(m_hWnd) == FALSE) return;
    HANDLE block = GetClipboardData(kAnnotationFormat);
    if (block != nullptr) added = session_->doc.AddRir(block);
    CloseClipboard();
  }
  if (added <= 0) return;
  session_->Added(static_cast<size_t>(added), "paste");
  // The list's head is taken as the newest annotation, as NewStamp does; after a paste of several,
  // that one alone is selected.
  view_->Select(static_cast<CUAO*>(session_->doc.lstRir.GetHead()));
  view_->Invalidate(FALSE);
  ViewChanged();
}

void ViewerFrame::Open() {
  view_->EndEditing();
  const std::optional<FileChoice> choice = ChooseFile(this, "Open a page", session_->page.path);
  if (choice.has_value()) OpenPageFile(choice->path, 1);
}

// Builds and loads the next session completely before the present one is touched, so a page that
// cannot be opened or annotations that cannot be read leave the window as it was. Cancelling the
// question about changes does the same.
void ViewerFrame::OpenPageFile(const std::string& path, size_t number) {
  view_->EndEditing();
  if (!ConfirmClose()) return;
  std::unique_ptr<Session> next;
  try {
    next = std::make_unique<Session>(OpenPage(path, number), uao::SidecarPath(path, number));
    // The version read from the file is kept in the session, so that Save writes the annotations
    // back in that version.
    if (!ReadAnnotations(next->doc, next->annotationPath, &next->version)) next->SizeFontsForPage();
  } catch (const std::exception& e) {
    ShowError(e.what());
    return;
  }
  // Loading fills the document, so the saved state is set afterwards, or a page just opened could
  // count as changed.
  next->MarkSaved();
  // Has to come before Replace: for the next or previous page, Run passes the path held in the old
  // session, and the reference dies with that session.
  RememberFile(path);
  Replace(std::move(next));
}

void ViewerFrame::Replace(std::unique_ptr<Session> next) {
  // The old view and its tracker go before the session they point into.
  view_->Select(nullptr);
  view_->DestroyWindow();
  view_.reset();
  session_ = std::move(next);
  MakeView();
}

void ViewerFrame::CycleArrowStyle() {
  // Plain, head, tail, both: the next line takes it, and so does a selected line.
  CUAOLine& prototype = session_->doc.rirLine;
  // Goes round the four styles: 2 gives 3, and 3 gives (3 + 1) % 4 = 0, the plain line.
  const int next = (prototype.iArrowStyle + 1) % 4;
  session_->Change(
      session_->Selected(), "arrow style",
      [&] {
        prototype.iArrowStyle = next;
        // The cast gives null both when nothing is selected and when the selection is another
        // kind, and then only the prototype for new lines changes.
        if (auto* line = dynamic_cast<CUAOLine*>(session_->Selected())) line->iArrowStyle = next;
      },
      0, true);
  hint_ = std::string("Arrow style: ") + (next == 0 ? "plain" : next == 1 ? "head" : next == 2 ? "tail" : "both ends");
  view_->Invalidate(FALSE);
  ViewChanged();
}

void ViewerFrame::SetCodePage(UINT codePage) {
  view_->EndEditing();
  win::SetAnsiCodePage(codePage);
  hint_ = "Texts in code page " + std::to_string(codePage);
  // Texts already on the page may read differently in the new code page, so the whole view is
  // drawn again.
  view_->Invalidate(FALSE);
  ViewChanged();
}

void ViewerFrame::MakeView() {
  view_ = std::make_unique<PageView>(*session_, *this);
  view_->Create(this, kViewId);
  CRect client;
  GetClientRect(&client);
  // The frame itself keeps its size, so no size message would come; the layout is called directly,
  // and the new view gets its starting zoom there.
  OnSize(SIZE_RESTORED, client.Width(), client.Height());
  view_->SetFocus();
  ViewChanged();
}

void ViewerFrame::SaveAs() {
  view_->EndEditing();
  const std::optional<FileChoice> choice =
      ChooseFile(this, "Save the annotations as", session_->annotationPath, true, session_->version);
  if (!choice.has_value()) return;
  try {
    WriteAnnotations(session_->doc, choice->path, choice->version);
  } catch (const std::exception& e) {
    ShowError(e.what());
    return;
  }
  // The session takes the new path and version only after the write succeeded. If it fails, Save
  // goes on writing to the former file.
  session_->annotationPath = choice->path;
  session_->version = choice->version;
  session_->MarkSaved();
  ViewChanged();
}

void ViewerFrame::Export() {
  view_->EndEditing();
  const std::filesystem::path page(session_->page.path);
  // Suggests a name beside the page, so that "scan.tif" gives "scan.burned.png" and the page file
  // itself is not the default target.
  const std::string suggested = (page.parent_path() / (page.stem().string() + ".burned.png")).string();
  const std::optional<FileChoice> choice =
      ChooseFile(this, "Export: burned into .png, .tif or .bmp, or as .pdf", suggested);
  if (!choice.has_value()) return;
  try {
    // The session is not marked as saved here, since an export does not write the annotation file;
    // unsaved changes stay unsaved.
    ExportPage(session_->doc, session_->page, choice->path);
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

// With command 0 the first capability that matches in the order below wins, so a kind with both a
// pen and a font opens the line dialog. A kind with none of them does nothing.
void ViewerFrame::Properties(UINT command) {
  view_->EndEditing();
  CUAO* selected = session_->Selected();
  if (selected == nullptr) return;
  if (command == 0) {
    // The capabilities say what the kind carries: a note's dialog, a pen, a font, a colour.
    if (selected->AskCapability(1001) != 0) {
      command = kNoteDialog;
    } else if (selected->AskCapability(1002) != 0) {
      command = kLineDialog;
    } else if (selected->AskCapability(1003) != 0) {
      command = kFontDialog;
    } else if (selected->AskCapability(1005) != 0) {
      command = kColorDialog;
    } else {
      return;
    }
  }
  CUAODoc& doc = session_->doc;
  // Marks the area the annotation covers now, before a dialog can change its size; the whole view
  // is marked again afterwards.
  view_->InvalidateAnnotation(*selected);
  session_->Change(
      selected, "properties",
      [&] {
        switch (command) {
          case kNoteDialog:
            // Asked again because the command can also arrive straight from Run, without the
            // choice made above.
            if (selected->AskCapability(1001) != 0) doc.AnnotationsSticker(0, view_.get());
            break;
          case kFontDialog:
            doc.OnAnnotationsFont(view_.get());
            break;
          case kLineDialog:
            doc.OnAnnotationsLine();
            break;
          default:
            doc.OnAnnotationsColor();
            break;
        }
      },
      0, true);
  // The commands may have made a new tracker for the new size; it is made for the view anew.
  view_->Select(selected);
  view_->Invalidate(FALSE);
  ViewChanged();
}

// Returns null both when the dialog was cancelled and when the picture could not be read; the
// error has been shown by then.
CUAO* ViewerFrame::NewStamp(bool masked) {
  const std::optional<FileChoice> choice =
      ChooseFile(this, masked ? "Picture of the masked stamp (white shows the page)" : "Picture of the stamp",
                 std::filesystem::path(session_->page.path).parent_path().string() + "/");
  if (!choice.has_value()) return nullptr;
  try {
    StampPicture picture = ReadStampPicture(choice->path, masked);
    CUAODoc& doc = session_->doc;
    const RECT size{0, 0, picture.width, picture.height};
    if (masked) {
      // The stamp becomes the document's masked stamp, from which the command makes the new one.
      CUAOBmpStampWithMask stamp;
      stamp.hImage = picture.image;
      stamp.hMask = picture.mask;
      stamp.strFileName = choice->path.c_str();
      stamp.rcPos = size;
      doc.SetActiveRIR(&stamp);
      doc.OnNewBmpStamp();
    } else {
      auto* stamp = new CUAOBmpStamp;
      stamp->hDib = picture.image;
      stamp->strFileName = choice->path.c_str();
      stamp->rcPos = size;
      doc.SetActiveRIR(stamp);
      doc.AddRir(stamp);
    }
  } catch (const std::exception& e) {
    ShowError(e.what());
    return nullptr;
  }
  // Relies on both branches leaving the new stamp at the head of the document's list.
  return static_cast<CUAO*>(session_->doc.lstRir.GetHead());
}

void ViewerFrame::ViewMenu(CPoint point) {
  std::vector<PopupMenu::Entry> entries;
  if (CUAO* selected = session_->Selected()) {
    if (selected->AskCapability(1001) != 0) entries.push_back({kNoteDialog, "Note..."});
    if (selected->AskCapability(1003) != 0) entries.push_back({kFontDialog, "Font..."});
    if (selected->AskCapability(1002) != 0) entries.push_back({kLineDialog, "Line..."});
    entries.push_back({kColorDialog, "Colour..."});
    entries.push_back({kCut, "Cut"});
    entries.push_back({kCopy, "Copy"});
    entries.push_back({kDelete, "Delete"});
  }
  entries.push_back({kPaste, "Paste"});
  entries.push_back({kUndo, "Undo"});
  entries.push_back({kRedo, "Redo"});
  const std::vector<std::string> recent = RecentFiles();
  // The position in the list becomes the command, kRecentBase + i. Run reads the list again and
  // uses the difference as the index, so both must see the same order.
  for (size_t i = 0; i < recent.size(); ++i) {
    entries.push_back(
        {static_cast<UINT>(kRecentBase + i), "Open " + std::filesystem::path(recent[i]).filename().string()});
  }
  entries.push_back({kCodePage1252, "Texts in code page 1252"});
  entries.push_back({kCodePage932, "Texts in code page 932"});
  // The point comes in the view's client pixels, while the menu is placed on the screen.
  view_->ClientToScreen(&point);
  PopupMenu menu(std::move(entries));
  if (const UINT command = menu.Choose(this, point); command != 0) Run(command);
}

void ViewerFrame::Zoom(UINT command) {
  ViewMapping& m = view_->Mapping();
  const SIZE client = m.Client();
  // The steps and the actual size keep the middle of the view in place: with a client area of 1000
  // by 600, the page point under (500, 300) stays there, unless Clamp has to move it. The fit
  // commands take no anchor.
  const POINT centre{client.cx / 2, client.cy / 2};
  switch (command) {
    case kZoomIn:
      m.StepZoom(1, centre);
      break;
    case kZoomOut:
      m.StepZoom(-1, centre);
      break;
    case kZoomActual:
      m.SetZoomAt(1, 1, centre);
      break;
    case kFitWidth:
      m.FitWidth();
      break;
    case kFitPage:
      m.FitPage();
      break;
    default:
      return;
  }
  view_->MappingChanged();
}

void ViewerFrame::Run(UINT command) {
  // The recent files and the tools are ranges of commands, so they are sorted out before the
  // switch over single ones.
  if (command >= kRecentBase && command < kRecentBase + kRecentFiles) {
    const std::vector<std::string> recent = RecentFiles();
    // The list may be shorter than the range of commands, so an index past its end is ignored.
    if (command - kRecentBase < recent.size()) OpenPageFile(recent[command - kRecentBase], 1);
    return;
  }
  if (command >= kToolBase && command < kToolBase + kTools.size()) {
    view_->SetTool(kTools[command - kToolBase].tool);
    view_->SetFocus();
    return;
  }
  switch (command) {
    case kOpen:
      return Open();
    case kSave:
      Save();
      return;
    case kSaveAs:
      return SaveAs();
    case kExport:
      return Export();
    case kPreviousPage:
    case kNextPage: {
      const OpenedPage& page = session_->page;
      const size_t number = command == kNextPage ? page.number + 1 : page.number - 1;
      // Before the first page the number is 0 and after the last it is count + 1; both fail here,
      // and the key does nothing.
      if (number >= 1 && number <= page.count) OpenPageFile(page.path, number);
      return;
    }
    case kArrowStyle:
      return CycleArrowStyle();
    case kCodePage1252:
      return SetCodePage(1252);
    case kCodePage932:
      return SetCodePage(932);
    case kUndo:
      return Undo(false);
    case kRedo:
      return Undo(true);
    case kDelete:
      return DeleteSelected();
    case kCopy:
      return Copy();
    case kCut:
      Copy();
      return DeleteSelected();
    case kPaste:
      return Paste();
    case kSelectTop:
      if (session_->doc.lstRir.GetCount() > 0) view_->Select(static_cast<CUAO*>(session_->doc.lstRir.GetHead()));
      return;
    case kProperties:
      return Properties(0);
    case kNoteDialog:
    case kFontDialog:
    case kLineDialog:
    case kColorDialog:
      return Properties(command);
    case kZoomIn:
    case kZoomOut:
    case kZoomActual:
    case kFitWidth:
    case kFitPage:
      return Zoom(command);
    default:
      return;
  }
}

BOOL ViewerFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Notifications from controls carry the control's window in lParam or a code in the high word;
  // those go to the base class, and plain commands to Run.
  if (lParam == 0 && HIWORD(wParam) == 0) {
    Run(LOWORD(wParam));
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL ViewerFrame::PreTranslateMessage(MSG* pMsg) {
  // Looks at Esc before it is dispatched to the window with the focus, so it ends the editing
  // wherever the focus is. With no edit open the key travels on, and ViewKey turns it into the
  // first tool.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && view_ != nullptr && view_->Editing()) {
    view_->EndEditing();
    view_->SetTool(Tool::kSelect);
    view_->SetFocus();
    return TRUE;
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// Returns true once a key has a command, even if the command finds nothing to do, such as Delete
// without a selection; false leaves the key to the caller. Shift matters only with Ctrl+Z and
// Ctrl+S.
bool ViewerFrame::ViewKey(UINT vk, bool ctrl, bool shift) {
  UINT command = 0;
  if (ctrl) {
    switch (vk) {
      case 'Z':
        command = shift ? kRedo : kUndo;
        break;
      case 'Y':
        command = kRedo;
        break;
      case 'S':
        command = shift ? kSaveAs : kSave;
        break;
      case 'O':
        command = kOpen;
        break;
      case 'E':
        command = kExport;
        break;
      case 'C':
        command = kCopy;
        break;
      case 'X':
        command = kCut;
        break;
      case 'V':
        command = kPaste;
        break;
      case 'A':
        command = kSelectTop;
        break;
      case VK_OEM_PLUS:
        command = kZoomIn;
        break;
      case VK_OEM_MINUS:
        command = kZoomOut;
        break;
      case '0':
        command = kZoomActual;
        break;
      default:
        return false;
    }
  } else {
    switch (vk) {
      case VK_ESCAPE:
        command = kToolBase;
        break;
      case VK_DELETE:
        command = kDelete;
        break;
      case VK_RETURN:
        command = kProperties;
        break;
      case VK_PRIOR:
        command = kPreviousPage;
        break;
      case VK_NEXT:
        command = kNextPage;
        break;
      default:
        return false;
    }
  }
  Run(command);
  return true;
}

bool ViewerFrame::ViewChar(UINT ch) {
  if (ch > 0x7F) return false;
  // The key state is negative while Shift is held. A capital L typed with Caps Lock alone does not
  // match and goes on to ToolOfKey like other characters.
  if (ch == 'L' && GetKeyState(VK_SHIFT) < 0) {
    Run(kArrowStyle);
    return true;
  }
  const std::optional<Tool> tool = ToolOfKey(static_cast<char>(ch));
  if (!tool.has_value()) return false;
  Run(kToolBase + static_cast<UINT>(*tool));
  return true;
}

}  // namespace uao::viewer
