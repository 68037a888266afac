// A viewer window: the tool bar, the page view and the status bar over one page and its
// annotations, with the commands of the menu keys (open, save, undo, redo, zoom, clipboard).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/viewer/page_view.h"
#include "apps/viewer/scroll_bar.h"
#include "apps/viewer/session.h"
#include "apps/viewer/status_bar.h"
#include "apps/viewer/tool_bar.h"
#include "platform/afx/wnd.h"

namespace uao::viewer {

// Posted to a frame with a new std::string (the frame deletes it) holding a file dropped on it.
inline constexpr UINT kDropFileMessage = WM_USER + 41;

struct FrameOptions {
  SIZE size{1024, 768};
  // The zoom in percent; nothing fits the page width.
  std::optional<int> zoomPercent;
};

class ViewerFrame : public CWnd, public ViewListener {
 public:
  ViewerFrame(std::unique_ptr<Session> session, FrameOptions options);
  ~ViewerFrame() override;

  BOOL CreateFrame(int x, int y);
  // The viewer windows open now, in the order they were made.
  static const std::vector<ViewerFrame*>& Frames();

  Session& CurrentSession() { return *session_; }
  PageView& View() { return *view_; }
  const StatusBar& Status() const { return status_; }

  // Saves to the session's annotation file; false after showing why it could not.
  bool Save();
  // Asks about unsaved changes; true when the window may close.
  bool ConfirmClose();

  // ViewListener.
  void MouseAt(std::optional<POINT> page) override;
  void ViewChanged() override;
  bool ViewKey(UINT vk, bool ctrl, bool shift) override;
  bool ViewChar(UINT ch) override;
  void ViewMenu(CPoint point) override;
  CUAO* NewStamp(bool masked) override;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // A file dropped on the window: opened as a page.
  void DropFile(const std::string& path) { OpenPageFile(path, 1); }
  // Esc while a text is edited in place ends the editing.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  // The corner between the scroll bars; the children paint the rest.
  afx_msg void OnPaint();
  afx_msg void OnClose();
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnHover(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDropFile(WPARAM wParam, LPARAM lParam);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  void Run(UINT command);
  void UpdateTitle();
  void ShowError(const std::string& text);
  void Undo(bool redo);
  void DeleteSelected();
  void Copy();
  void Paste();
  void Zoom(UINT command);
  void Open();
  // Opens page `number` of a page file in this window, asking first about unsaved changes.
  void OpenPageFile(const std::string& path, size_t number);
  // Shows another session in this window.
  void Replace(std::unique_ptr<Session> next);
  void CycleArrowStyle();
  void SetCodePage(UINT codePage);
  void SaveAs();
  void Export();
  // Makes the view of the session, laid out in the client area.
  void MakeView();
  // Scrolls the view to an offset along one side, as a scroll bar asks.
  void ScrollView(bool vertical, int offset);
  // Runs a property dialog on the selected annotation: the command's, or with 0 the one its
  // kind is edited with most.
  void Properties(UINT command);

  std::unique_ptr<Session> session_;
  FrameOptions options_;
  ToolBar toolBar_;
  std::unique_ptr<PageView> view_;
  ScrollBar vertical_;
  ScrollBar horizontal_;
  StatusBar status_;
  std::optional<POINT> mouse_;
  std::string hint_;
};

}  // namespace uao::viewer
