// The view of a viewer window: the page at its zoom and scroll with the annotations drawn over
// it, the mouse work of the tools, and the host's side of the library's two messages: 0x1F59
// prepares a device context with the view's mapping, 0x1F5B gives the area a tracker keeps to
// (the page as the view shows it).
//
// Painting covers only what was invalidated: the page pixels of the update rectangle, and the
// annotations whose drawn area meets it.
#pragma once

#include <functional>
#include <optional>

#include "apps/viewer/commands.h"
#include "apps/viewer/session.h"
#include "apps/viewer/view_mapping.h"
#include "platform/afx/wnd.h"

class CDC;

namespace uao::viewer {

inline constexpr UINT kPrepareDcMessage = 0x1F59;
inline constexpr UINT kLimitRectMessage = 0x1F5B;

// What the view tells its frame.
class ViewListener {
 public:
  virtual ~ViewListener() = default;
  // The mouse is over this page point (nothing: outside the page).
  virtual void MouseAt(std::optional<POINT> page) = 0;
  // Zoom, scroll, selection or content changed: the status bar and title follow.
  virtual void ViewChanged() = 0;
  // A key the view does not take itself (commands and tools).
  virtual bool ViewKey(UINT vk, bool ctrl, bool shift) = 0;
  virtual bool ViewChar(UINT ch) = 0;
  // The right button went down off the tracker, at this client point.
  virtual void ViewMenu(CPoint point) = 0;
  // A new bitmap stamp (masked or not) at the head of the list, its picture chosen by the
  // user; null when none was chosen.
  virtual CUAO* NewStamp(bool masked) = 0;
};

class PageView : public CWnd {
 public:
  PageView(Session& session, ViewListener& listener);

  BOOL Create(CWnd* parent, UINT id);

  ViewMapping& Mapping() { return mapping_; }
  // Takes a new zoom or scroll into use: shrinks the page anew if needed and repaints.
  void MappingChanged();
  void SetTool(Tool tool);
  Tool CurrentTool() const { return tool_; }

  // Sets the page-to-view mapping on a device context of this window.
  void Prepare(CDC& dc) const;
  // Repaints where an annotation is drawn (its area with room for pens, heads and handles).
  void InvalidateAnnotation(const CUAO& annotation);

  // The topmost annotation under a client point, or null.
  CUAO* HitTest(CPoint client);

  // Makes the annotation the one worked on, with its kind's tracker (null: none). Editing in
  // place ends first and is recorded.
  void Select(CUAO* annotation);
  // Ends editing in place, recording the text; the selection stays, with a new tracker.
  void EndEditing();
  bool Editing() const { return edited_ != nullptr; }
  // Begins editing a free text in place.
  void EditText(CUAO* text);
  // Page coordinates of a device rectangle of this window, as the view maps them.
  RECT ToPage(const RECT& device);
  // Creates an annotation of the tool at the client point, as a press there does.
  void CreateAt(Tool tool, CPoint point);

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg LRESULT OnPrepareDc(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLimitRect(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void PaintPage(CDC& dc, const RECT& update);
  void PaintAnnotations(CDC& dc, const RECT& update);
  // The client rectangle an annotation may draw into.
  RECT DrawnArea(const CUAO& annotation) const;
  void Nudge(int dx, int dy, bool repeated);
  void TrackSelected(CPoint point, bool right);
  // Puts a new annotation (at the head) where its tracker's rubber band leaves it; false,
  // with the annotation taken away again, when nothing was placed.
  bool Place(CUAO& annotation, CPoint point, bool normalize);

  Session& session_;
  ViewListener& listener_;
  ViewMapping mapping_;
  Tool tool_ = Tool::kSelect;
  // Panning with the space bar held or the middle button.
  bool spaceHeld_ = false;
  std::optional<CPoint> panFrom_;
  uint64_t nudgeKey_ = 0;
  // The free text edited in place: how it was when editing began (nothing: it is new).
  CUAO* edited_ = nullptr;
  std::optional<Bytes> editedBefore_;
};

}  // namespace uao::viewer
