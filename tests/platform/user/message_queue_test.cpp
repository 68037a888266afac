/*
 * Checks how messages are sent, posted, filtered, dispatched and ended by a quit, and how outside
 * input joins them. Two windows share a procedure that answers two private messages itself and
 * records the other messages from WM_USER up. Tests post messages or script input, pull them out
 * with PeekMessageA or GetMessageA, and compare the order. The queue and the input source outlast
 * a test, so the fixture detaches the source and then empties the queue.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "platform/user/input_source.h"
#include "platform/user/message_queue.h"
#include "platform/user/window.h"

namespace {

// These two values are answered by the procedure and not recorded, so a test that checks
// g_dispatched must use other numbers.
constexpr UINT kDepth = WM_USER + 1;
constexpr UINT kDestroySelf = WM_USER + 2;

// Filled by the window procedure in the order of the calls, and emptied before each test.
std::vector<MSG> g_dispatched;

// kDepth with wParam n sends itself n - 1 and answers one more than the inner answer, so
// the answer counts the nested calls.
LRESULT QueueTestProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kDepth:
      return wParam == 0 ? 0 : 1 + SendMessageA(hWnd, kDepth, wParam - 1, 0);
    case kDestroySelf:
      DestroyWindow(hWnd);
      // The window is gone: the default procedure must notice and answer 0.
      return 10 + DefWindowProcA(hWnd, WM_GETTEXTLENGTH, 0, 0);
    default:
      // System messages lie below WM_USER and stay out of the record. A procedure is not given the
      // time or point, so those fields are left at zero.
      if (msg >= WM_USER) g_dispatched.push_back(MSG{hWnd, msg, wParam, lParam, 0, {}});
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

// A driver stand-in: hands out its messages, and says "no more input" when they are gone.
class ScriptedInput : public uao::user::InputSource {
 public:
  // Gives nothing until ready is set, even with messages in the script, which forces the caller
  // through Wait first.
  bool Poll(MSG& msg) override {
    if (!ready || script.empty()) return false;
    msg = script.front();
    script.pop_front();
    return true;
  }
  // False means that no input will ever come, which lets GetMessageA end with a quit instead of
  // blocking. The failing call is counted too.
  bool Wait() override {
    ++waits;
    if (script.empty()) return false;
    ready = true;
    return true;
  }

  std::deque<MSG> script;
  // Input arrives only after the first wait, like real input that is not there yet.
  bool ready = false;
  int waits = 0;
};

class MessageQueueTest : public ::testing::Test {
 protected:
  // The class is registered once for the suite; the windows are made anew for each test.
  static void SetUpTestSuite() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = QueueTestProc;
    wc.lpszClassName = "UaoTestQueue";
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  static void TearDownTestSuite() { UnregisterClassA("UaoTestQueue", nullptr); }

  void SetUp() override {
    g_dispatched.clear();
    w1_ = Make();
    w2_ = Make();
  }
  void TearDown() override {
    // The source is a local of the test body and is gone by now. It must be detached before the
    // loop below, which would otherwise poll it.
    uao::user::SetInputSource(nullptr);
    DestroyWindow(w1_);
    DestroyWindow(w2_);
    // Leave the thread's queue empty for the next test.
    MSG m;
    // A quit still pending is taken out here as well.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  static HWND Make() {
    // The windows are never shown, so no paint messages mix with the ones under test.
    return CreateWindowExA(0, "UaoTestQueue", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }

  HWND w1_ = nullptr;
  HWND w2_ = nullptr;
};

TEST_F(MessageQueueTest, SendMessageIsReentrant) { EXPECT_EQ(SendMessageA(w1_, kDepth, 50, 0), 50); }

TEST_F(MessageQueueTest, AProcedureMayDestroyItsWindowWhileHandlingASentMessage) {
  // The 10 shows that the procedure ran on to its end after its window was destroyed, with 0 added
  // by the default procedure.
  EXPECT_EQ(SendMessageA(w1_, kDestroySelf, 0, 0), 10);
  EXPECT_FALSE(IsWindow(w1_));
}

TEST_F(MessageQueueTest, PeekFiltersByWindowAndRangeAndKeepsOrder) {
  PostMessageA(w1_, WM_USER + 10, 1, 0);
  PostMessageA(w2_, WM_USER + 10, 2, 0);
  PostMessageA(nullptr, WM_USER + 10, 3, 0);
  PostMessageA(w1_, WM_USER + 20, 4, 0);
  PostMessageA(w2_, WM_USER + 20, 5, 0);

  MSG m{};
  // PM_NOREMOVE leaves message 2 in place, so it turns up again in the rest below.
  ASSERT_TRUE(PeekMessageA(&m, w2_, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 2u);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 20, WM_USER + 30, PM_REMOVE));
  EXPECT_EQ(m.wParam, 4u);
  // This filter matches only messages posted without a window, so it passes over 1 and 2, which
  // are older.
  ASSERT_TRUE(PeekMessageA(&m, HWND_THREADMESSAGES, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(m.hwnd, nullptr);
  // Message 4 was the only one of this kind for w1_ and is already taken; 5 belongs to w2_.
  EXPECT_FALSE(PeekMessageA(&m, w1_, WM_USER + 20, WM_USER + 20, PM_REMOVE));

  std::vector<WPARAM> rest;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) rest.push_back(m.wParam);
  EXPECT_EQ(rest, (std::vector<WPARAM>{1, 2, 5}));
}

TEST_F(MessageQueueTest, GetMessageEndsWithQuitAfterThePostedMessages) {
  PostMessageA(w1_, WM_USER + 1, 0, 0);
  // A quit is held back until the posted messages are used up, so the one posted after it still
  // comes first. GetMessageA then returns 0, with the exit code in wParam.
  PostQuitMessage(7);
  PostMessageA(w2_, WM_USER + 2, 0, 0);
  MSG m{};
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, WM_USER + 1u);
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
  EXPECT_EQ(m.message, WM_USER + 2u);
  ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
}

TEST_F(MessageQueueTest, QuitPassesEveryFilterAndPeekCanLeaveIt) {
  PostQuitMessage(3);
  MSG m{};
  // Neither the window nor the range fits a quit, yet it is delivered. PM_NOREMOVE keeps it for
  // GetMessageA, which uses it up.
  ASSERT_TRUE(PeekMessageA(&m, w1_, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(GetMessageA(&m, w2_, WM_KEYFIRST, WM_KEYLAST), 0);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(MessageQueueTest, GetMessageReturnsQuitWhenNoInputWillCome) {
  MSG m{};
  EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, WM_QUIT);
  // A message for another window does not keep a filtered loop waiting either.
  PostMessageA(w2_, WM_USER, 0, 0);
  // The waiting message is for w2_, so the filter on w1_ finds nothing and the call answers with a
  // quit.
  EXPECT_EQ(GetMessageA(&m, w1_, 0, 0), 0);
}

TEST_F(MessageQueueTest, InputComesAfterPostedMessagesAndIsDispatched) {
  ScriptedInput input;
  input.script = {MSG{w1_, WM_USER + 5, 50, 0, 1234, {5, -3}}, MSG{w2_, WM_USER + 6, 60, 0, 1300, {6, 7}}};
  uao::user::SetInputSource(&input);
  PostMessageA(w2_, WM_USER + 4, 40, 0);

  MSG m{};
  // Going on only while the result is above 0 ends the loop on a quit (0) and on an error (-1).
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    DispatchMessageA(&m);
    if (m.message == WM_USER + 5) {
      EXPECT_EQ(GetMessageTime(), 1234);
      // 0xFFFD is -3 as a signed 16-bit value: the y coordinate sits in the high word.
      EXPECT_EQ(GetMessagePos(), MAKELONG(5, 0xFFFD));
      // Posting while input waits: the posted message still goes first.
      PostMessageA(w1_, WM_USER + 7, 70, 0);
    }
  }
  std::vector<WPARAM> order;
  order.reserve(g_dispatched.size());
  for (const MSG& d : g_dispatched) order.push_back(d.wParam);
  // 40 was posted, so it precedes the input. Handling 50 posts 70, which overtakes the scripted
  // 60.
  EXPECT_EQ(order, (std::vector<WPARAM>{40, 50, 70, 60}));
  // The first wait makes the input ready; the second finds the script empty and ends the loop.
  EXPECT_EQ(input.waits, 2);
}

TEST_F(MessageQueueTest, MessagesOfDestroyedWindowsAreDropped) {
  ScriptedInput input;
  input.script = {MSG{w1_, WM_USER + 8, 0, 0, 0, {}}};
  // Ready from the start, so that a peek, which does not wait, could reach the scripted message.
  input.ready = true;
  uao::user::SetInputSource(&input);
  PostMessageA(w1_, WM_USER + 9, 0, 0);
  PostMessageA(w2_, WM_USER + 9, 9, 0);
  DestroyWindow(w1_);
  MSG m{};
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, w2_);
  // Both the posted and the scripted message for w1_ are gone, not merely delayed.
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  // A destroyed window as filter is an error for GetMessageA, told apart from a quit by -1;
  // PeekMessageA just reports no message.
  EXPECT_EQ(GetMessageA(&m, w1_, 0, 0), -1);
  EXPECT_FALSE(PeekMessageA(&m, w1_, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, DispatchCallsTheProcedureOfTheMessagesWindow) {
  MSG m{w1_, kDepth, 3, 0, 0, {}};
  // The procedure's own answer comes back: kDepth with 3 counts three nested calls.
  EXPECT_EQ(DispatchMessageA(&m), 3);
  m.hwnd = nullptr;
  // Without a window there is no procedure to call, so the answer is 0.
  EXPECT_EQ(DispatchMessageA(&m), 0);
}

}  // namespace
