/*
 * Drives a window class library end to end: windows are created, messages are sent to them, and
 * the tests check what the C++ objects attached to them saw. A message arriving at a handle goes
 * to its object, is looked up in the message map of the object's class and then in the base's, and
 * falls back to the window's own procedure. The helper window classes write what their handlers
 * receive into lists of strings, so one comparison checks arguments and order together. The later
 * tests put an application object on top, whose Run takes queued messages until the main window
 * goes, a quit arrives or input ends. The message box and help records are process-wide, so the
 * fixture clears them before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/dc.h"
#include "platform/afx/message_box.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"

namespace {

// Both lie in the range from WM_USER (0x0400) to 0x7FFF that Windows leaves to window classes, so
// they cannot collide with a system message.
constexpr UINT kPrepareDc = 0x1F59;
constexpr UINT kAskLimit = 0x1F5B;
constexpr UINT kNotifyCreation = 1013;

// A host-like view: a message map with window messages, commands, control notifications
// and the two user messages that carry addresses.
class CViewWnd : public CWnd {
 public:
  std::vector<std::string> events;
  // Keeps the address itself, so a test can tell that the caller's own structure arrived and not a
  // copy.
  RECT* lastLimit = nullptr;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    events.push_back(std::string("create ") + cs->lpszName);
    // The base's result goes back to the creator: 0 lets creation go on, -1 would destroy the
    // window again.
    return CWnd::OnCreate(cs);
  }
  afx_msg void OnDestroy() { events.emplace_back("destroy"); }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
    events.push_back("down " + std::to_string(nFlags) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
  }
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    events.push_back("char " + std::to_string(nChar) + " " + std::to_string(nRepCnt) + " " + std::to_string(nFlags));
  }
  afx_msg void OnNotifyCreation() { events.emplace_back("command 1013"); }
  afx_msg void OnButton() { events.emplace_back("clicked 7"); }
  afx_msg void OnEditChange() { events.emplace_back("changed 8"); }
  afx_msg LRESULT OnPrepareDc(WPARAM wParam, LPARAM lParam) {
    auto* value = reinterpret_cast<int*>(lParam);
    *value += 1;
    return static_cast<LRESULT>(wParam) + 100;
  }
  afx_msg LRESULT OnAskLimit(WPARAM, LPARAM lParam) {
    lastLimit = reinterpret_cast<RECT*>(lParam);
    *lastLimit = RECT{1, 2, 300, 400};
    return 0;
  }

  DECLARE_MESSAGE_MAP()
};

// 7 and 8 are control ids. A control entry matches id and notification code together, which is why
// a double click from control 7 finds nothing here.
BEGIN_MESSAGE_MAP(CViewWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_CHAR()
ON_COMMAND(kNotifyCreation, OnNotifyCreation)
ON_BN_CLICKED(7, OnButton)
ON_EN_CHANGE(8, OnEditChange)
ON_MESSAGE(kPrepareDc, OnPrepareDc)
ON_MESSAGE(kAskLimit, OnAskLimit)
END_MESSAGE_MAP()

// A derived class sees its own entries first and its base's after them.
class CDerivedViewWnd : public CViewWnd {
 protected:
  afx_msg void OnLButtonDown(UINT, CPoint) { events.emplace_back("derived down"); }
  DECLARE_MESSAGE_MAP()
};

// The second argument is the link to the next map; the create and command entries of CViewWnd are
// found through it.
BEGIN_MESSAGE_MAP(CDerivedViewWnd, CViewWnd)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// Deletes itself when its window goes, as frame-like objects do.
class CSelfDeletingWnd : public CWnd {
 public:
  // Static, because the count has to be read after the object is gone.
  static inline int deleted = 0;
  ~CSelfDeletingWnd() override { ++deleted; }
  // Nothing may touch the object after this call, and it has to come from new.
  void PostNcDestroy() override { delete this; }
};

const RECT kRect{0, 0, 200, 100};

TEST(WndTest, MessageMapRoutesWindowMessagesCommandsAndUserMessages) {
  CViewWnd view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP, kRect, nullptr, 0));
  EXPECT_EQ(CWnd::FromHandlePermanent(view.m_hWnd), &view);

  // Coordinates travel as 16-bit halves: -20 is packed as 0xFFEC and has to be sign-extended, or
  // it would arrive as 65516.
  view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, static_cast<WORD>(-20)));
  view.SendMessage(WM_CHAR, 'a', MAKELPARAM(3, 0x1E));
  // A command from a menu or the library (no control handle) and a control's notification.
  EXPECT_EQ(view.SendMessage(WM_COMMAND, kNotifyCreation, 0), 0);
  // A nonzero handle in lParam marks a control notification; the view names itself as the sender
  // here.
  view.SendMessage(WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), reinterpret_cast<LPARAM>(view.m_hWnd));
  view.SendMessage(WM_COMMAND, MAKEWPARAM(8, EN_CHANGE), reinterpret_cast<LPARAM>(view.m_hWnd));
  // A notification with another code does not reach the click handler.
  view.SendMessage(WM_COMMAND, MAKEWPARAM(7, BN_DOUBLECLICKED), reinterpret_cast<LPARAM>(view.m_hWnd));

  int counter = 41;
  // SendMessage returns after the handler has run, so handing over the address of a local variable
  // works.
  EXPECT_EQ(view.SendMessage(kPrepareDc, 5, reinterpret_cast<LPARAM>(&counter)), 105);
  EXPECT_EQ(counter, 42);
  RECT limit{};
  view.SendMessage(kAskLimit, 0, reinterpret_cast<LPARAM>(&limit));
  EXPECT_EQ(view.lastLimit, &limit);
  EXPECT_EQ(limit.right, 300);

  EXPECT_EQ(view.events, (std::vector<std::string>{"create view", "down 1 10,-20", "char 97 3 30", "command 1013",
                                                   "clicked 7", "changed 8"}));
  view.DestroyWindow();
  EXPECT_EQ(view.events.back(), "destroy");
  EXPECT_EQ(view.m_hWnd, nullptr);
}

TEST(WndTest, DerivedMapsComeFirstAndUnhandledMessagesGoToTheDefault) {
  CDerivedViewWnd view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "derived", WS_POPUP, kRect, nullptr, 0));
  view.SendMessage(WM_LBUTTONDOWN, 0, 0);
  view.SendMessage(WM_COMMAND, kNotifyCreation, 0);
  EXPECT_EQ(view.events, (std::vector<std::string>{"create derived", "derived down", "command 1013"}));
  // No entry: the window's own procedure answers.
  EXPECT_EQ(view.SendMessage(WM_GETTEXTLENGTH), 7);
}

TEST(WndTest, TheObjectLivesAndDiesWithItsWindow) {
  CSelfDeletingWnd::deleted = 0;
  auto* wnd = new CSelfDeletingWnd;
  ASSERT_TRUE(wnd->CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
  // Copied first, since wnd dangles as soon as the window is destroyed.
  const HWND hWnd = wnd->m_hWnd;
  ::DestroyWindow(hWnd);
  EXPECT_EQ(CSelfDeletingWnd::deleted, 1);
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);

  // The other way round: deleting the object destroys its window.
  HWND child = nullptr;
  {
    // Locals are destroyed in reverse order, so control takes its window down while the parent
    // still exists.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
    CWnd control;
    // The style passed is 0, yet the window ends up with WS_CHILD, as the check below shows:
    // Create adds it.
    ASSERT_TRUE(control.Create(nullptr, "", 0, RECT{0, 0, 10, 10}, &parent, 5));
    child = control.m_hWnd;
    EXPECT_EQ(parent.GetDlgItem(5), &control);
    EXPECT_EQ(control.GetParent(), &parent);
    EXPECT_EQ(control.GetDlgCtrlID(), 5);
    EXPECT_NE(control.GetStyle() & WS_CHILD, 0u);
  }
  EXPECT_FALSE(::IsWindow(child));
}

TEST(WndTest, ForeignWindowsGetTemporaryObjectsUntilIdle) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
  // Made by the API alone, so no object is attached. For a child window the menu argument carries
  // the control id, here 3.
  const HWND foreign = ::CreateWindowExA(0, "UaoWnd", "foreign", WS_CHILD, 0, 0, 5, 5, owner.m_hWnd,
                                         reinterpret_cast<HMENU>(intptr_t{3}), nullptr, nullptr);
  ASSERT_NE(foreign, nullptr);
  CWnd* temporary = CWnd::FromHandle(foreign);
  ASSERT_NE(temporary, nullptr);
  // A second lookup yields the same temporary object; it stays out of the permanent map, so
  // FromHandlePermanent finds nothing.
  EXPECT_EQ(CWnd::FromHandle(foreign), temporary);
  EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
  CString text;
  temporary->GetWindowText(text);
  EXPECT_EQ(text, "foreign");
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

  // The pointer in temporary must not be used from here on.
  CWnd::DeleteTempMap();
  // The window outlives its temporary object.
  EXPECT_TRUE(::IsWindow(foreign));
  EXPECT_EQ(::GetDlgItem(owner.m_hWnd, 3), foreign);
}

LRESULT CountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The added 1000 makes it visible in the result that this procedure ran.
  if (message == WM_GETTEXTLENGTH) return 1000 + DefWindowProcA(hWnd, message, wParam, lParam);
  return DefWindowProcA(hWnd, message, wParam, lParam);
}

class CCountingSubclass : public CWnd {
 public:
  int texts = 0;

 protected:
  afx_msg LRESULT OnGetTextLength(WPARAM, LPARAM) {
    ++texts;
    // The window's own procedure still runs underneath.
    return Default() + 1;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingSubclass, CWnd)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()

TEST(WndTest, SubclassingTakesOverAnExistingWindowAndGivesItBack) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "UaoTestCounting";
  ASSERT_NE(RegisterClassA(&wc), 0);
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
  const HWND control = ::CreateWindowExA(0, "UaoTestCounting", "abc", WS_CHILD, 0, 0, 5, 5, parent.m_hWnd,
                                         reinterpret_cast<HMENU>(intptr_t{9}), nullptr, nullptr);
  CCountingSubclass sub;
  ASSERT_TRUE(sub.SubclassDlgItem(9, &parent));
  // The rejected object dies at the end of this statement and must leave the window alone, which
  // the length query below confirms.
  EXPECT_FALSE(CCountingSubclass().SubclassWindow(control));  // it has its object already
  // 3 characters, plus 1000 from CountingProc, plus 1 from the handler that called it through
  // Default.
  EXPECT_EQ(::GetWindowTextLengthA(control), 1004);
  EXPECT_EQ(sub.texts, 1);
  EXPECT_EQ(CWnd::FromHandle(control), &sub);

  // With the old procedure back in place the handler's 1 is missing and texts stays at 1.
  EXPECT_EQ(sub.UnsubclassWindow(), control);
  EXPECT_EQ(::GetWindowTextLengthA(control), 1003);
  EXPECT_EQ(sub.texts, 1);
  EXPECT_EQ(CWnd::FromHandlePermanent(control), nullptr);
  EXPECT_FALSE(sub.SubclassDlgItem(10, &parent));
}

// A control that takes back some of the messages it sends its parent.
class CReflectingWnd : public CWnd {
 public:
  // Borrowed from the parent; has to be set before the first reflected message, as the handlers do
  // not test it for null.
  std::vector<std::string>* events = nullptr;
  HBRUSH brush = reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));

 protected:
  afx_msg void OnClicked() { events->emplace_back("control clicked"); }
  afx_msg BOOL OnChanged() {
    events->emplace_back("control changed");
    return FALSE;  // the parent may see it too
  }
  afx_msg HBRUSH CtlColor(CDC* /*pDC*/, UINT nCtlColor) {
    events->push_back("control colour " + std::to_string(nCtlColor));
    return brush;
  }
  afx_msg void DrawItem(LPDRAWITEMSTRUCT item) { events->push_back("control draws " + std::to_string(item->itemID)); }
  afx_msg void MeasureItem(LPMEASUREITEMSTRUCT item) { item->itemHeight = 17; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingWnd, CWnd)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChanged)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_DRAWITEM_REFLECT()
ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

TEST(WndTest, ControlsTakeTheirOwnNotificationsBeforeTheParent) {
  CViewWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, kRect, nullptr, 0));
  CReflectingWnd control;
  control.events = &parent.events;
  // Shares id 7 with the parent's click entry, so the absence of "clicked 7" shows that the
  // control consumed the click. The change goes on to the parent, whose entry is for id 8, and
  // leaves no trace there.
  ASSERT_TRUE(control.Create(nullptr, "", WS_VISIBLE, RECT{0, 0, 10, 10}, &parent, 7));
  const auto from = reinterpret_cast<LPARAM>(control.m_hWnd);
  parent.events.clear();

  parent.SendMessage(WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), from);
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(7, EN_CHANGE), from);
  // A notification the control has no entry for goes to the parent's map.
  CWnd plain;
  ASSERT_TRUE(plain.Create(nullptr, "", 0, RECT{0, 0, 5, 5}, &parent, 8));
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(8, EN_CHANGE), reinterpret_cast<LPARAM>(plain.m_hWnd));
  EXPECT_EQ(parent.events, (std::vector<std::string>{"control clicked", "control changed", "changed 8"}));

  parent.events.clear();
  CDC* dc = control.GetDC();
  EXPECT_EQ(parent.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc->m_hDC), from),
            reinterpret_cast<LRESULT>(control.brush));
  control.ReleaseDC(dc);
  DRAWITEMSTRUCT draw{};
  draw.CtlID = 7;
  draw.itemID = 3;
  draw.hwndItem = control.m_hWnd;
  EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, 7, reinterpret_cast<LPARAM>(&draw)), TRUE);
  MEASUREITEMSTRUCT measure{};
  measure.CtlID = 7;
  parent.SendMessage(WM_MEASUREITEM, 7, reinterpret_cast<LPARAM>(&measure));
  EXPECT_EQ(measure.itemHeight, 17u);
  EXPECT_EQ(parent.events, (std::vector<std::string>{"control colour 1", "control draws 3"}));
}

// Records what each kind of entry hands its handler.
class CEntriesWnd : public CWnd {
 public:
  std::vector<std::string> events;

 protected:
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    events.push_back("size " + std::to_string(nType) + " " + std::to_string(cx) + "x" + std::to_string(cy));
  }
  afx_msg void OnMove(int x, int y) { events.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // Comparing with this shows that the handle in wParam was turned back into the very same
    // object.
    events.push_back(std::string("cursor ") + (pWnd == this ? "self " : "other ") + std::to_string(nHitTest) + " " +
                     std::to_string(message));
    return TRUE;
  }
  afx_msg int OnMouseActivate(CWnd* /*pDesktopWnd*/, UINT /*nHitTest*/, UINT /*message*/) { return MA_NOACTIVATE; }
  // A null window means that the capture was released and not handed to another window.
  afx_msg void OnCaptureChanged(CWnd* pWnd) { events.push_back(pWnd == nullptr ? "capture lost" : "capture taken"); }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
    events.push_back(pDC != nullptr ? "erase" : "erase without a DC");
    return TRUE;
  }
  afx_msg void OnActivate(UINT nState, CWnd* /*pWndOther*/, BOOL bMinimized) {
    events.push_back("activate " + std::to_string(nState) + " " + std::to_string(bMinimized));
  }
  afx_msg UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point) {
    events.push_back("right up " + std::to_string(nFlags) + " " + std::to_string(point.x) + "," +
                     std::to_string(point.y));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEntriesWnd, CWnd)
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_SETCURSOR()
ON_WM_MOUSEACTIVATE()
ON_WM_CAPTURECHANGED()
ON_WM_ERASEBKGND()
ON_WM_ACTIVATE()
ON_WM_GETDLGCODE()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

TEST(WndTest, EachEntryHandsItsHandlerTheMessagesArguments) {
  CEntriesWnd wnd;
  // Visible, since a hidden window collects nothing to paint.
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, kRect, nullptr, 0));
  // Drops whatever creation itself has logged, so the list starts with the move.
  wnd.events.clear();
  wnd.MoveWindow(-5, 7, 30, 40);
  // HTCLIENT is 1 and WM_MOUSEMOVE is 0x0200, hence "self 1 512" in the list.
  EXPECT_EQ(wnd.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  EXPECT_EQ(wnd.SendMessage(WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
  wnd.SetCapture();
  ::ReleaseCapture();
  wnd.Invalidate(TRUE);
  // Paints at once instead of when the queue runs dry, which puts the erase event ahead of the
  // activation.
  wnd.UpdateWindow();
  wnd.SendMessage(WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), 0);
  EXPECT_EQ(wnd.SendMessage(WM_GETDLGCODE), DLGC_WANTALLKEYS);
  wnd.SendMessage(WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(static_cast<WORD>(-3), 4));
  EXPECT_EQ(wnd.events, (std::vector<std::string>{"size 0 30x40", "move -5,7", "cursor self 1 512", "capture lost",
                                                  "erase", "activate 2 1", "right up 4 -3,4"}));
  wnd.DestroyWindow();
}

TEST(WndTest, DialogItemTextAndNumbers) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, kRect, nullptr, 0));
  CWnd item;
  ASSERT_TRUE(item.Create(nullptr, "", 0, RECT{0, 0, 5, 5}, &parent, 4));
  // -12 passes through UINT and is written as signed by default, three characters long.
  parent.SetDlgItemInt(4, static_cast<UINT>(-12));
  CString text;
  EXPECT_EQ(parent.GetDlgItemText(4, text), 3);
  EXPECT_EQ(text, "-12");
  // Above 2147483647, so it survives the round trip when both calls are told that the value is
  // unsigned.
  parent.SetDlgItemInt(4, 4000000000u, FALSE);
  EXPECT_EQ(parent.GetDlgItemInt(4, nullptr, FALSE), 4000000000u);

  struct Case {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  };
  // Spaces around the number are accepted, a trailing letter or an empty text is not. 2147483648
  // is one too many for a signed result, 4294967296 for an unsigned one; a failure gives 0 and
  // FALSE.
  const Case cases[] = {
      {"42", TRUE, 42, TRUE},         {" 17 ", TRUE, 17, TRUE},       {"-7", TRUE, static_cast<UINT>(-7), TRUE},
      {"-7", FALSE, 0, FALSE},        {"12a", TRUE, 0, FALSE},        {"", TRUE, 0, FALSE},
      {"2147483648", TRUE, 0, FALSE}, {"4294967296", FALSE, 0, FALSE}};
  for (const Case& c : cases) {
    parent.SetDlgItemText(4, c.text);
    // Neither TRUE nor FALSE, so a call that leaves the flag unwritten fails the check.
    BOOL translated = -1;
    EXPECT_EQ(parent.GetDlgItemInt(4, &translated, c.isSigned), c.value) << c.text;
    EXPECT_EQ(translated, c.translated) << c.text;
  }
  // A missing item also empties the text, which still held "-12".
  EXPECT_EQ(parent.GetDlgItemText(99, text), 0);
  EXPECT_TRUE(text.IsEmpty());
}

TEST(WndTest, PaintingAndInputGoThroughTheWindowsObject) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, kRect, nullptr, 0));
  CDC* dc = wnd.GetDC();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(::WindowFromDC(dc->m_hDC), wnd.m_hWnd);
  EXPECT_EQ(wnd.ReleaseDC(dc), 1);
  PAINTSTRUCT ps{};
  CDC* paint = wnd.BeginPaint(&ps);
  EXPECT_EQ(paint->m_hDC, ps.hdc);
  wnd.EndPaint(&ps);
  // BeginPaint has validated the window, so nothing is left to paint.
  EXPECT_FALSE(wnd.GetUpdateRect(nullptr));

  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, "", WS_VISIBLE, RECT{10, 20, 30, 40}, &wnd, 1));
  EXPECT_EQ(child.SetFocus(), &wnd);
  EXPECT_EQ(CWnd::GetFocus(), &child);
  EXPECT_EQ(CWnd::GetActiveWindow(), &wnd);
  CRect r(0, 0, 1, 1);
  child.MapWindowPoints(&wnd, &r);
  EXPECT_EQ(r, CRect(10, 20, 11, 21));
  EXPECT_TRUE(child.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  // TRUE reports a change; repeated below with the bit already set, the call returns FALSE.
  EXPECT_TRUE(child.ModifyStyle(0, WS_DISABLED));
  EXPECT_FALSE(child.IsWindowEnabled());
  EXPECT_FALSE(child.ModifyStyle(0, WS_DISABLED));
  wnd.DestroyWindow();
}

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("Test App") {}
  int idles = 0;
  BOOL OnIdle(LONG lCount) override {
    ++idles;
    // The base's result decides whether Run asks for more idle work before it waits.
    return CWinApp::OnIdle(lCount);
  }
};

class WinAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uao::ClearRecordedMessageBoxes();
    uao::ClearRecordedHelpRequests();
  }
  CTestApp app_;
};

TEST_F(WinAppTest, TheApplicationIsTheThreadAndKnowsItsMainWindow) {
  EXPECT_EQ(AfxGetApp(), &app_);
  EXPECT_EQ(AfxGetThread(), &app_);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  CViewWnd main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, kRect, nullptr, 0));
  app_.m_pMainWnd = &main;
  EXPECT_EQ(AfxGetMainWnd(), &main);
  // What the library sends when the first annotation is made.
  AfxGetThread()->GetMainWnd()->SendMessage(WM_COMMAND, kNotifyCreation, 0);
  EXPECT_EQ(main.events.back(), "command 1013");
  EXPECT_STREQ(AfxGetAppName(), "Test App");
}

TEST_F(WinAppTest, RunDispatchesUntilTheMainWindowIsGone) {
  auto* main = new CSelfDeletingWnd;
  ASSERT_TRUE(main->CreateEx(0, nullptr, "main", WS_POPUP, kRect, nullptr, 0));
  app_.m_pMainWnd = main;
  // Queued, not sent, so the window is still there when Run starts; closing it deletes the object,
  // and Run must leave no pointer to it behind.
  main->PostMessage(WM_CLOSE);
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_EQ(app_.m_pMainWnd, nullptr);
}

TEST_F(WinAppTest, RunEndsWhenThereIsNoMoreInput) {
  // The quit message is already waiting, so Run returns its code 4 without any idle call.
  PostQuitMessage(4);
  EXPECT_EQ(app_.Run(), 4);
  EXPECT_EQ(app_.idles, 0);
  // An empty queue: idle time first, then the end of input ends the loop.
  EXPECT_EQ(app_.Run(), 0);
  EXPECT_EQ(app_.idles, 1);
}

TEST_F(WinAppTest, MessageBoxesAreRecordedWithTextAndCaption) {
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP, kRect, nullptr, 0));
  app_.m_pMainWnd = &main;
  EXPECT_EQ(AfxMessageBox("The annotation file cannot be read.", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_EQ(main.MessageBox("Delete?", "Viewer", MB_YESNO), IDNO);
  EXPECT_EQ(::MessageBoxA(nullptr, nullptr, nullptr, MB_OKCANCEL), IDCANCEL);
  // 0x0F is not a valid button set: the call returns 0 and is not recorded, which is why three
  // boxes are counted below.
  EXPECT_EQ(::MessageBoxA(nullptr, "bad", "type", 0x0F), 0);

  const auto& boxes = uao::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  // AfxMessageBox was given no owner or caption; the main window and the application's name fill
  // in.
  EXPECT_EQ(boxes[0].owner, main.m_hWnd);
  EXPECT_EQ(boxes[0].text, "The annotation file cannot be read.");
  EXPECT_EQ(boxes[0].caption, "Test App");
  EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONERROR);
  EXPECT_EQ(boxes[1].caption, "Viewer");
  EXPECT_EQ(boxes[2].text, "");
  // A null caption is replaced by "Error", a null text by an empty one.
  EXPECT_EQ(boxes[2].caption, "Error");
  uao::ClearRecordedMessageBoxes();
  EXPECT_TRUE(uao::RecordedMessageBoxes().empty());
}

TEST_F(WinAppTest, AReplacedSinkAnswersInsteadOfTheRecord) {
  std::vector<std::string> seen;
  const uao::MessageBoxSink previous =
      uao::SetMessageBoxSink([&](HWND, const CString& text, const CString& caption, UINT) {
        seen.push_back(std::string(caption) + ": " + std::string(text));
        return IDYES;
      });
  EXPECT_FALSE(previous);
  EXPECT_EQ(AfxMessageBox("Save?", MB_YESNOCANCEL), IDYES);
  // The sink captures seen by reference, so it has to be removed before seen goes out of scope.
  uao::SetMessageBoxSink(nullptr);
  EXPECT_EQ(seen, std::vector<std::string>{"Test App: Save?"});
  EXPECT_TRUE(uao::RecordedMessageBoxes().empty());
}

TEST_F(WinAppTest, HelpRequestsReachTheSink) {
  app_.WinHelp(0x20FA1);
  // A window asks for help through the application.
  CWnd wnd;
  // The window was never created; the request still gets through, since it needs no handle.
  wnd.WinHelp(7);
  ASSERT_EQ(uao::RecordedHelpRequests().size(), 2u);
  EXPECT_EQ(uao::RecordedHelpRequests()[1].data, 7u);
  EXPECT_EQ(uao::RecordedHelpRequests()[0].data, 0x20FA1u);
  EXPECT_EQ(uao::RecordedHelpRequests()[0].command, HELP_CONTEXT);
}

}  // namespace
