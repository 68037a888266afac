// Window surfaces and the DCs that draw on them.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/user/paint.h"
#include "platform/user/paint_internal.h"
#include "platform/user/window_object.h"

using uao::user::detail::FindWindowObject;
using uao::user::detail::Window;

namespace uao::user::detail {
namespace {

// Larger client areas keep pixels only for this much of them: more is never on a screen.
constexpr int kMaxSurfaceSide = 16384;

// Every DC handed out for a window, with its window; null once the window is gone, so that
// ReleaseDC still finds and deletes it.
std::unordered_map<HDC, HWND>& Dcs() {
  static auto* dcs = new std::unordered_map<HDC, HWND>;
  return *dcs;
}

void Retarget(HDC hdc, gdi::Surface* surface) {
  if (gdi::DeviceContext* dc = gdi::DeviceContext::FromHandle(hdc)) {
    dc->SetTarget(surface);
    dc->ClipChanged();
  }
}

}  // namespace

void FitSurface(Window& w) {
  const int width = std::clamp<int>(w.clientRect.right - w.clientRect.left, 1, kMaxSurfaceSide);
  const int height = std::clamp<int>(w.clientRect.bottom - w.clientRect.top, 1, kMaxSurfaceSide);
  if (w.surface && w.surface->Width() == width && w.surface->Height() == height) return;
  std::unique_ptr<gdi::Surface> fresh = gdi::Surface::Create(width, -height, 32);
  if (w.surface) {
    const int rows = std::min(height, w.surface->Height());
    const auto bytes = static_cast<size_t>(std::min(width, w.surface->Width())) * 4;
    for (int y = 0; y < rows; ++y) std::memcpy(fresh->Row(y), w.surface->Row(y), bytes);
  }
  for (const auto& [hdc, owner] : Dcs()) {
    if (owner == w.handle) Retarget(hdc, fresh.get());
  }
  w.surface = std::move(fresh);
}

HDC MakeWindowDc(Window& w) {
  FitSurface(w);
  const HDC dc = gdi::CreateSurfaceDC(w.surface.get());
  Dcs()[dc] = w.handle;
  return dc;
}

void OrphanDcs(HWND hWnd) {
  Window* w = FindWindowObject(hWnd);
  if (w != nullptr && w->ownDc != nullptr) {
    Dcs().erase(w->ownDc);
    DeleteDC(std::exchange(w->ownDc, nullptr));
  }
  for (auto& [hdc, owner] : Dcs()) {
    if (owner != hWnd) continue;
    Retarget(hdc, nullptr);
    owner = nullptr;
  }
}

}  // namespace uao::user::detail

using uao::user::detail::Dcs;

HDC GetDC(HWND hWnd) {
  if (hWnd == nullptr) return uao::gdi::ScreenDC();
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return nullptr;
  if ((w->cls->info.style & CS_OWNDC) == 0) return uao::user::detail::MakeWindowDc(*w);
  if (w->ownDc == nullptr) w->ownDc = uao::user::detail::MakeWindowDc(*w);
  // An own DC keeps its attributes from one use to the next, but not a clip region.
  SelectClipRgn(w->ownDc, nullptr);
  return w->ownDc;
}

HDC GetDCEx(HWND hWnd, HRGN hrgnClip, DWORD flags) {
  if ((flags & DCX_WINDOW) != 0) return nullptr;
  HDC dc = nullptr;
  if (hWnd != nullptr && (flags & DCX_CACHE) != 0) {
    Window* w = FindWindowObject(hWnd);
    if (w == nullptr) return nullptr;
    dc = uao::user::detail::MakeWindowDc(*w);
  } else {
    dc = GetDC(hWnd);
  }
  if (dc == nullptr || hrgnClip == nullptr || (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) == 0) return dc;
  RECT client{};
  GetClientRect(hWnd, &client);
  const HRGN clip = CreateRectRgnIndirect(&client);
  CombineRgn(clip, clip, hrgnClip, (flags & DCX_INTERSECTRGN) != 0 ? RGN_AND : RGN_DIFF);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  // The region passed belongs to the system from here on.
  DeleteObject(hrgnClip);
  return dc;
}

int ReleaseDC(HWND /*hWnd*/, HDC hDC) {
  if (hDC == uao::gdi::ScreenDC()) return 1;
  auto& dcs = Dcs();
  const auto it = dcs.find(hDC);
  if (it == dcs.end()) return 0;
  const HWND owner = it->second;
  Window* w = FindWindowObject(owner);
  if (w == nullptr || w->ownDc != hDC) {
    dcs.erase(it);
    DeleteDC(hDC);
  }
  if (w != nullptr) uao::user::detail::NotifyChanged(owner);
  return 1;
}

HWND WindowFromDC(HDC hDC) {
  const auto& dcs = Dcs();
  const auto it = dcs.find(hDC);
  if (it == dcs.end()) return nullptr;
  const Window* w = FindWindowObject(it->second);
  const uao::gdi::DeviceContext* dc = uao::gdi::DeviceContext::FromHandle(hDC);
  // A handle deleted behind ReleaseDC's back may have been given to another DC since.
  if (w == nullptr || dc == nullptr || dc->Target() != w->surface.get()) return nullptr;
  return it->second;
}
