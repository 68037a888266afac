// uao-viewer: a desktop program to annotate page images, hosting the library on its own
// window system and the SDL2 display driver.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>

#include "apps/viewer/annotation_file.h"
#include "apps/viewer/options.h"
#include "apps/viewer/page_file.h"
#include "apps/viewer/recent_files.h"
#include "apps/viewer/script.h"
#include "apps/viewer/script_player.h"
#include "apps/viewer/viewer_frame.h"
#include "page/sidecar.h"
#include "platform/afx/message_box_dialogs.h"
#include "platform/afx/win_app.h"
#include "platform/display/sdl_driver.h"
#include "platform/user/controls/controls.h"
#include "platform/win/code_page.h"

namespace {

using uao::viewer::ViewerFrame;

class ScriptedViewer final : public uao::viewer::ScriptHost {
 public:
  HWND ViewerWindow() override {
    const auto& frames = ViewerFrame::Frames();
    return selected_ < frames.size() ? frames[selected_]->m_hWnd : nullptr;
  }
  std::optional<POINT> PageToScreen(POINT page) override {
    ViewerFrame* frame = Selected();
    if (frame == nullptr) return std::nullopt;
    POINT client = frame->View().Mapping().PageToClient(page);
    frame->View().ClientToScreen(&client);
    return client;
  }
  bool SelectWindow(int number) override {
    if (number < 1 || static_cast<size_t>(number) > ViewerFrame::Frames().size()) return false;
    selected_ = static_cast<size_t>(number - 1);
    Activate(*Selected());
    return true;
  }
  void Reclaim() override {
    ViewerFrame* frame = Selected();
    const auto& frames = ViewerFrame::Frames();
    CWnd* active = CWnd::GetActiveWindow();
    const bool otherFrame = std::any_of(frames.begin(), frames.end(), [&](ViewerFrame* f) {
      return f != frame && active != nullptr && f->m_hWnd == active->m_hWnd;
    });
    if (frame != nullptr && otherFrame) Activate(*frame);
  }
  bool Save() override {
    ViewerFrame* frame = Selected();
    return frame != nullptr && frame->Save();
  }
  void Quit(int exitCode) override {
    exitCode_ = exitCode;
    PostQuitMessage(exitCode);
  }
  int ExitCode() const { return exitCode_; }

 private:
  // As a click into it would: the window comes to the top, active, its view focused.
  static void Activate(ViewerFrame& frame) {
    frame.BringWindowToTop();
    frame.SetActiveWindow();
    frame.View().SetFocus();
  }
  ViewerFrame* Selected() {
    const auto& frames = ViewerFrame::Frames();
    return selected_ < frames.size() ? frames[selected_] : nullptr;
  }
  size_t selected_ = 0;
  int exitCode_ = 0;
};

// Files dropped on a viewer window reach it as a message: SDL reports them, and the driver
// leaves them to the program.
int WatchDrops(void* driver, SDL_Event* event) {
  if (event->type != SDL_DROPFILE || event->drop.file == nullptr) return 1;
  for (ViewerFrame* frame : ViewerFrame::Frames()) {
    if (static_cast<uao::display::SdlDriver*>(driver)->WindowId(frame->m_hWnd) == event->drop.windowID) {
      frame->PostMessage(uao::viewer::kDropFileMessage, 0, reinterpret_cast<LPARAM>(new std::string(event->drop.file)));
    }
  }
  return 1;
}

int Run(const uao::viewer::Options& options) {
  if (options.codePage.has_value()) uao::win::SetAnsiCodePage(*options.codePage);
  std::vector<uao::viewer::ScriptEvent> events;
  if (!options.script.empty()) {
    std::ifstream in(options.script);
    if (!in) {
      std::cerr << "uao-viewer: " << options.script << ": cannot be read\n";
      return 1;
    }
    events = uao::viewer::ParseScript(in, options.script);
  }
  std::vector<std::unique_ptr<uao::viewer::Session>> sessions;
  for (const std::string& page : options.pages) {
    auto session = std::make_unique<uao::viewer::Session>(
        uao::viewer::OpenPage(page), options.annotations.empty() ? uao::SidecarPath(page, 1) : options.annotations);
    if (!uao::viewer::ReadAnnotations(session->doc, session->annotationPath, &session->version)) {
      session->SizeFontsForPage();
    }
    session->MarkSaved();
    uao::viewer::RememberFile(page);
    sessions.push_back(std::move(session));
  }

  CWinApp app("uao-viewer");
  uao::user::RegisterControlClasses();
  uao::display::SdlDriver driver;
  uao::UseDialogMessageBoxes();
  SDL_AddEventWatch(WatchDrops, &driver);
  int offset = 0;
  for (auto& session : sessions) {
    auto* frame = new ViewerFrame(std::move(session), uao::viewer::FrameOptions{options.geometry, options.zoomPercent});
    // Side by side, so that no window lies over another one.
    if (frame->CreateFrame(40 + offset, 40) == FALSE) {
      delete frame;
      std::cerr << "uao-viewer: cannot make a window\n";
      return 1;
    }
    if (app.m_pMainWnd == nullptr) app.m_pMainWnd = frame;
    offset += options.geometry.cx + 20;
  }
  ScriptedViewer host;
  host.SelectWindow(1);
  std::unique_ptr<uao::viewer::ScriptPlayer> player;
  if (!options.script.empty()) {
    player = std::make_unique<uao::viewer::ScriptPlayer>(driver, std::move(events), options.script, host);
  }
  const int code = app.Run();
  SDL_DelEventWatch(WatchDrops, &driver);
  // Windows still open when a script ends go without asking.
  while (!ViewerFrame::Frames().empty()) ViewerFrame::Frames().back()->DestroyWindow();
  if (player != nullptr && !player->Error().empty()) {
    std::cerr << "uao-viewer: " << player->Error() << "\n";
    return 1;
  }
  return player != nullptr ? host.ExitCode() : code;
}

}  // namespace

int main(int argc, char** argv) {
  int exit = 0;
  const std::optional<uao::viewer::Options> options = uao::viewer::ParseOptions(argc, argv, exit);
  if (!options.has_value()) return exit;
  try {
    return Run(*options);
  } catch (const uao::viewer::ScriptError& e) {
    std::cerr << "uao-viewer: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "uao-viewer: " << e.what() << "\n";
    return 1;
  }
}
