/*
 * Makes and destroys windows and answers questions about their tree, styles, text, geometry and
 * state. A call turns its handle into a Window record with FindWindowObject and works on that
 * record. Creation links the record into its parent's children or the top-level list before the
 * first message goes out; destruction sends its messages while the record still exists and unlinks
 * and frees it last. A sent message runs a window procedure that may destroy windows, so a record
 * pointer from before a send must be looked up again before it is used.
 */
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/user/input.h"
#include "platform/user/message_queue.h"
#include "platform/user/window_object.h"

using uao::user::detail::FindWindowObject;
using uao::user::detail::Window;

namespace uao::user {
namespace {

// Null when no hook is set. CreateWindowExA calls it once per window, just before WM_NCCREATE.
CreateHook g_createHook = nullptr;

// The size a top-level window gets when its creator leaves the choice to the system.
constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// Width in the low word, height in the high word, each cut to 16 bits: 640 x 480 gives 0x01E00280.
LPARAM SizeParam(const RECT& r) {
  return MAKELPARAM(static_cast<WORD>(r.right - r.left), static_cast<WORD>(r.bottom - r.top));
}

// Negative positions keep their 16-bit pattern, so -5 travels as 0xFFFB and the receiver must read
// the words as signed.
LPARAM OriginParam(const RECT& r) { return MAKELPARAM(static_cast<WORD>(r.left), static_cast<WORD>(r.top)); }

// Lists a window before its descendants and skips handles that are no longer live. The result is a
// snapshot, so DestroyWindow can walk it while procedures change the tree.
void CollectPreOrder(HWND hWnd, std::vector<HWND>& out) {
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return;
  out.push_back(hWnd);
  const std::vector<HWND> children = w->children;
  for (HWND child : children) CollectPreOrder(child, out);
}

// Finishes the children first, then sends WM_NCDESTROY to the window itself and removes its
// record. The record stays valid throughout its own WM_NCDESTROY.
void SendNcDestroyPostOrder(HWND hWnd) {
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return;
  // A copy is needed because each child erases itself from the parent's list as it goes.
  const std::vector<HWND> children = w->children;
  for (HWND child : children) SendNcDestroyPostOrder(child);
  SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
  w = FindWindowObject(hWnd);
  if (w == nullptr) return;
  // Purging after the last message also catches what the WM_NCDESTROY handler posted.
  detail::PurgeMessages(hWnd);
  if (Window* parent = FindWindowObject(w->parent)) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hWnd), siblings.end());
  }
  // A child can still be listed here if a procedure made it during the teardown. Its parent link
  // is cleared so that it does not name a freed window.
  for (HWND child : w->children) {
    if (Window* c = FindWindowObject(child)) c->parent = nullptr;
  }
  if (w->parent == nullptr) {
    auto& tops = detail::TopLevels();
    tops.erase(std::remove(tops.begin(), tops.end(), hWnd), tops.end());
  }
  detail::OrphanDcs(hWnd);
  // Balances the increment in CreateWindowExA. It has to precede FreeWindow, because the class is
  // reached through the record.
  w->cls->liveWindows--;
  detail::FreeWindow(hWnd);
}

// Returns a list of its own, so the caller can destroy windows while walking it.
std::vector<HWND> OwnedWindows(HWND owner) {
  std::vector<HWND> owned;
  // Owned windows are top-level windows; children never own.
  for (HWND candidate : detail::AllWindows()) {
    Window* w = FindWindowObject(candidate);
    if (w != nullptr && w->owner == owner) owned.push_back(candidate);
  }
  return owned;
}

}  // namespace

CreateHook SetCreateHook(CreateHook hook) { return std::exchange(g_createHook, hook); }

}  // namespace uao::user

using namespace uao::user;  // NOLINT(google-build-using-namespace): the file implements this layer

// The class and the parent are checked before a record is allocated, so a bad argument leaves
// nothing to undo and sends no message.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
                     int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  std::shared_ptr<detail::WindowClass> cls = detail::FindClass(lpClassName);
  if (!cls) return nullptr;
  const bool child = (dwStyle & WS_CHILD) != 0;
  HWND parent = nullptr;
  HWND owner = nullptr;
  if (child) {
    if (FindWindowObject(hWndParent) == nullptr) return nullptr;
    parent = hWndParent;
  } else if (hWndParent != nullptr) {
    // The owner of a top-level window is always a top-level window.
    owner = detail::TopLevelOf(hWndParent);
    if (owner == nullptr) return nullptr;
  }
  // A default x makes y meaningless too: both become 0, for children as well.
  if (x == CW_USEDEFAULT) x = y = 0;
  // The width alone decides, so a height passed with a default width is ignored. A child gets 0 x
  // 0.
  if (nWidth == CW_USEDEFAULT) {
    nWidth = child ? 0 : kDefaultWidth;
    nHeight = child ? 0 : kDefaultHeight;
  }

  Window* w = detail::AllocateWindow();
  if (w == nullptr) return nullptr;
  const HWND hWnd = w->handle;
  w->cls = cls;
  cls->liveWindows++;
  w->proc = cls->info.lpfnWndProc;
  // The window becomes visible only once it is made.
  w->style = dwStyle & ~WS_VISIBLE;
  w->exStyle = dwExStyle;
  w->instance = hInstance;
  w->parent = parent;
  w->owner = owner;
  // For a child, hMenu is the number that GetDlgItem searches for; a top-level window gets 0.
  w->id = child ? reinterpret_cast<LONG_PTR>(hMenu) : 0;
  // Zeroed, and sized once from the class. The bounds checks of the window long functions measure
  // against this size.
  w->extra.assign(static_cast<size_t>(cls->info.cbWndExtra), 0);
  // Negative sizes count as zero: x 10 with width -5 gives left 10 and right 10.
  const RECT requested{x, y, x + std::max(nWidth, 0), y + std::max(nHeight, 0)};
  w->windowRect = requested;
  w->clientRect = requested;
  // Children start at the bottom of their siblings, top-level windows at the top.
  if (parent != nullptr) {
    FindWindowObject(parent)->children.push_back(hWnd);
  } else {
    detail::TopLevels().insert(detail::TopLevels().begin(), hWnd);
  }

  // The fields run height before width and y before x. The style is the one asked for, WS_VISIBLE
  // included, though the window does not have that bit yet. The struct lives on this stack frame,
  // so a procedure must not keep its address.
  CREATESTRUCTA cs{lpParam,
                   hInstance,
                   hMenu,
                   hWndParent,
                   requested.bottom - requested.top,
                   requested.right - requested.left,
                   y,
                   x,
                   static_cast<LONG>(dwStyle),
                   lpWindowName,
                   lpClassName,
                   dwExStyle};
  if (g_createHook != nullptr) g_createHook(hWnd, cs);

  // A refusal here skips WM_DESTROY: the window gets only WM_NCDESTROY. A refusal of WM_CREATE
  // below goes through DestroyWindow and so sends both.
  if (SendMessageA(hWnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == FALSE) {
    SendNcDestroyPostOrder(hWnd);
    return nullptr;
  }
  if (!IsWindow(hWnd) || !detail::PlaceWindow(hWnd, requested)) return nullptr;
  if (SendMessageA(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hWnd);
    return nullptr;
  }
  w = FindWindowObject(hWnd);
  if (w == nullptr) return nullptr;
  // Copied so that WM_SIZE and WM_MOVE report the same rectangle even if the first handler moves
  // the window.
  const RECT client = w->clientRect;
  SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, SizeParam(client));
  SendMessageA(hWnd, WM_MOVE, 0, OriginParam(client));
  if (child && (dwExStyle & WS_EX_NOPARENTNOTIFY) == 0) {
    SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(WM_CREATE), static_cast<WORD>(w->id)),
                 reinterpret_cast<LPARAM>(hWnd));
  }
  // Asks dwStyle, because the bit was held back from the record's own style.
  if ((dwStyle & WS_VISIBLE) != 0) ShowWindow(hWnd, SW_SHOW);
  // Any of the handlers may have destroyed the window, in which case the caller gets null rather
  // than a stale handle.
  return IsWindow(hWnd) ? hWnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd) {
  Window* w = FindWindowObject(hWnd);
  // A second call from within the window's own WM_DESTROY or WM_NCDESTROY fails here instead of
  // starting over.
  if (w == nullptr || w->destroying) return FALSE;
  // The parent hears of it first, while the child is still in the tree and its identifier can be
  // read.
  if (w->parent != nullptr && (w->exStyle & WS_EX_NOPARENTNOTIFY) == 0) {
    SendMessageA(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(WM_DESTROY), static_cast<WORD>(w->id)),
                 reinterpret_cast<LPARAM>(hWnd));
  }
  for (HWND owned : OwnedWindows(hWnd)) DestroyWindow(owned);

  // Destroying the owned windows runs their procedures, which may have destroyed this one too. The
  // caller's wish is then met, hence TRUE.
  if (!IsWindow(hWnd)) return TRUE;
  detail::SetShown(hWnd, false);
  detail::LeaveTree(hWnd, true);
  if (!IsWindow(hWnd)) return TRUE;
  // Comes before the teardown messages, so the observer can still use the handle. Only windows
  // without a parent are reported.
  if (FindWindowObject(hWnd)->parent == nullptr) detail::NotifyDestroyed(hWnd);

  std::vector<HWND> tree;
  CollectPreOrder(hWnd, tree);
  // The whole tree is marked before the first WM_DESTROY goes out, so a handler cannot start a
  // separate destruction of another member halfway through.
  for (HWND member : tree) {
    if (Window* m = FindWindowObject(member)) {
      m->destroying = true;
      m->style &= ~WS_VISIBLE;
    }
  }
  for (HWND member : tree) {
    if (IsWindow(member)) SendMessageA(member, WM_DESTROY, 0, 0);
  }
  SendNcDestroyPostOrder(hWnd);
  return TRUE;
}

BOOL IsWindow(HWND hWnd) { return FindWindowObject(hWnd) != nullptr ? TRUE : FALSE; }

// An owned window with neither WS_CHILD nor WS_POPUP gives null; its owner can still be read
// through GWLP_HWNDPARENT.
HWND GetParent(HWND hWnd) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return nullptr;
  if ((w->style & WS_CHILD) != 0) return w->parent;
  return (w->style & WS_POPUP) != 0 ? w->owner : nullptr;
}

// Climbs from the window towards its top-level ancestor. A window is not its own child, and
// ownership does not count.
BOOL IsChild(HWND hWndParent, HWND hWnd) {
  const Window* w = FindWindowObject(hWnd);
  while (w != nullptr && w->parent != nullptr) {
    if (w->parent == hWndParent) return TRUE;
    w = FindWindowObject(w->parent);
  }
  return FALSE;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  const Window* w = FindWindowObject(hDlg);
  if (w == nullptr) return nullptr;
  for (HWND child : w->children) {
    const Window* c = FindWindowObject(child);
    // The stored identifier is pointer-sized but compared as an int. Of several children with the
    // same one, the topmost wins.
    if (c != nullptr && static_cast<int>(c->id) == nIDDlgItem) return child;
  }
  return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
  const Window* w = FindWindowObject(hWnd);
  return w != nullptr ? static_cast<int>(w->id) : 0;
}

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return 0;
  switch (nIndex) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(w->parent != nullptr ? w->parent : w->owner);
    case GWLP_ID:
      return w->id;
    case GWL_STYLE:
      // Going through LONG extends the sign, so a style with the top bit set, such as WS_POPUP,
      // comes back negative.
      return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_USERDATA:
      return w->userData;
    default:
      break;
  }
  // The whole value must fit: with 12 extra bytes and 8-byte values, offset 4 is the last one
  // allowed. Negative indexes not handled above also end here.
  if (nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > w->extra.size()) return 0;
  LONG_PTR value = 0;
  // Copied bytewise because the offset need not be aligned.
  std::memcpy(&value, w->extra.data() + nIndex, sizeof value);
  return value;
}

// Returns the previous value. Zero is ambiguous, as it may be the old value or a failure.
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return 0;
  switch (nIndex) {
    case GWLP_WNDPROC:
      // A null procedure is refused and the present one stays, since messages need something to
      // call.
      if (dwNewLong == 0) return 0;
      return reinterpret_cast<LONG_PTR>(std::exchange(w->proc, reinterpret_cast<WNDPROC>(dwNewLong)));
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(std::exchange(w->instance, reinterpret_cast<HINSTANCE>(dwNewLong)));
    case GWLP_ID:
      return std::exchange(w->id, dwNewLong);
    case GWL_STYLE:
      // Only stores the bits: no message is sent and nothing is repainted. Changing WS_VISIBLE
      // this way bypasses SetShown.
      return static_cast<LONG>(std::exchange(w->style, static_cast<DWORD>(dwNewLong)));
    case GWL_EXSTYLE:
      return static_cast<LONG>(std::exchange(w->exStyle, static_cast<DWORD>(dwNewLong)));
    case GWLP_USERDATA:
      return std::exchange(w->userData, dwNewLong);
    default:
      break;
  }
  // Changing the parent or owner through GWLP_HWNDPARENT is not offered.
  if (nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > w->extra.size()) return 0;
  LONG_PTR old = 0;
  std::memcpy(&old, w->extra.data() + nIndex, sizeof old);
  std::memcpy(w->extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
  return old;
}

namespace {

// The 32-bit forms cannot hold addresses, so the pointer indexes fail there as on 64-bit
// Windows.
bool IsPointerIndex(int nIndex) {
  return nIndex == GWLP_WNDPROC || nIndex == GWLP_HINSTANCE || nIndex == GWLP_HWNDPARENT;
}

// Negative indexes pass, as they name fields and not extra bytes. With 8 extra bytes, offset 4
// fits and 5 does not.
bool FitsLong(const Window* w, int nIndex) {
  return nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(LONG) <= w->extra.size();
}

}  // namespace

LONG GetWindowLongA(HWND hWnd, int nIndex) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr || IsPointerIndex(nIndex) || !FitsLong(w, nIndex)) return 0;
  if (nIndex < 0) return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
  LONG value = 0;
  std::memcpy(&value, w->extra.data() + nIndex, sizeof value);
  return value;
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr || IsPointerIndex(nIndex) || !FitsLong(w, nIndex)) return 0;
  // The new value is sign-extended on its way into the pointer-sized form, and the old one is cut
  // to 32 bits on its way back.
  if (nIndex < 0) return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, dwNewLong));
  LONG old = 0;
  std::memcpy(&old, w->extra.data() + nIndex, sizeof old);
  std::memcpy(w->extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
  return old;
}

// The text goes through the window procedure, so a window that handles WM_SETTEXT itself decides
// what is kept and what is answered.
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  if (!IsWindow(hWnd)) return FALSE;
  return static_cast<BOOL>(SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  if (lpString == nullptr || nMaxCount <= 0) return 0;
  // Terminated before anything can fail, so the caller has an empty string even if the window is
  // invalid or its procedure writes nothing.
  lpString[0] = '\0';
  if (!IsWindow(hWnd)) return 0;
  return static_cast<int>(
      SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthA(HWND hWnd) {
  if (!IsWindow(hWnd)) return 0;
  return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr || lpRect == nullptr) return FALSE;
  *lpRect = {0, 0, w->clientRect.right - w->clientRect.left, w->clientRect.bottom - w->clientRect.top};
  return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr || lpRect == nullptr) return FALSE;
  const POINT client = detail::ClientOrigin(*w);
  // Both stored rectangles share one coordinate system, so the shift that takes the client corner
  // to the screen takes the window rectangle there too. With a client left of 11, a window left of
  // 10 and a client origin at 111, dx is 100 and the result is 110.
  const LONG dx = client.x - w->clientRect.left;
  const LONG dy = client.y - w->clientRect.top;
  *lpRect = {w->windowRect.left + dx, w->windowRect.top + dy, w->windowRect.right + dx, w->windowRect.bottom + dy};
  return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr || lpPoint == nullptr) return FALSE;
  const POINT origin = detail::ClientOrigin(*w);
  lpPoint->x += origin.x;
  lpPoint->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr || lpPoint == nullptr) return FALSE;
  const POINT origin = detail::ClientOrigin(*w);
  lpPoint->x -= origin.x;
  lpPoint->y -= origin.y;
  return TRUE;
}

// The result tells whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return FALSE;
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  const bool show = nCmdShow != SW_HIDE;
  if (show != wasVisible) {
    SendMessageA(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    detail::SetShown(hWnd, show);
  }
  const bool activate = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_SHOWMINNOACTIVE;
  w = FindWindowObject(hWnd);
  // Reached even when the window was already visible, so showing it again still activates it.
  // Children and disabled windows are left out.
  if (show && activate && w != nullptr && w->parent == nullptr && IsWindowEnabled(hWnd)) SetActiveWindow(hWnd);
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
  const Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return FALSE;
  // One hidden ancestor is enough to hide the window, whatever its own bit says.
  for (; w != nullptr; w = FindWindowObject(w->parent)) {
    if ((w->style & WS_VISIBLE) == 0) return FALSE;
  }
  return TRUE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  Window* w = FindWindowObject(hWnd);
  if (w == nullptr) return FALSE;
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  const bool disable = bEnable == FALSE;
  if (disable != wasDisabled) {
    if (disable) {
      // Sent while the window is still enabled, so its handler can end a drag or similar state
      // before input stops.
      SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
      const HWND focus = GetFocus();
      // Focus is also taken from a descendant, since it lies inside the disabled window.
      if (focus != nullptr && (focus == hWnd || IsChild(hWnd, focus))) SetFocus(nullptr);
      if ((w = FindWindowObject(hWnd)) == nullptr) return FALSE;
    }
    w->style = disable ? (w->style | WS_DISABLED) : (w->style & ~WS_DISABLED);
    // Sent after the style has changed, so a handler that asks IsWindowEnabled sees the new state.
    SendMessageA(hWnd, WM_ENABLE, disable ? FALSE : TRUE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

// Looks at the window's own bit only; a disabled parent does not make its children report as
// disabled.
BOOL IsWindowEnabled(HWND hWnd) {
  const Window* w = FindWindowObject(hWnd);
  return w != nullptr && (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}
