// The EDIT control typing: one WM_CHAR at a time, each painted at once (UpdateWindow), in a
// multi-line control of 480 x 320 that wraps words and scrolls to the caret. The cost of a
// character must not grow with the text already there.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/controls/controls.h"
#include "platform/user/message_queue.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace {

constexpr char kWords[] = "the quick brown fox jumps over the lazy dog ";

class Editor {
 public:
  Editor() {
    uao::user::RegisterControlClasses();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "UaoBenchEditParent";
    RegisterClassA(&wc);
    parent_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 500, 340, nullptr, nullptr, nullptr,
                              nullptr);
    edit_ = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 10,
                            10, 480, 320, parent_, reinterpret_cast<HMENU>(100), nullptr, nullptr);
    font_ = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageA(edit_, EM_LIMITTEXT, 0, 0);
    UpdateWindow(parent_);
  }
  ~Editor() {
    DestroyWindow(parent_);
    DeleteObject(font_);
  }
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // Types the character and paints the control.
  void Type(char c) {
    SendMessageA(edit_, WM_CHAR, static_cast<BYTE>(c), 1);
    UpdateWindow(edit_);
  }
  void TypeText(size_t count) {
    for (size_t i = 0; i < count; ++i) Type(kWords[i % (sizeof kWords - 1)]);
  }

 private:
  HWND parent_ = nullptr;
  HWND edit_ = nullptr;
  HFONT font_ = nullptr;
};

// 10,000 characters into an empty control; the time is per character.
void BM_Type10000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Editor editor;
    state.ResumeTiming();
    editor.TypeText(10000);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Type10000)->Unit(benchmark::kMillisecond);

// One more character typed and painted after a text of state.range(0) characters; the
// character is taken back outside the timing, so the text keeps its length.
void BM_TypeOneAfter(benchmark::State& state) {
  Editor editor;
  editor.TypeText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    editor.Type('x');
    state.PauseTiming();
    editor.Type('\b');
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TypeOneAfter)->Arg(0)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
