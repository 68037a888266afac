#include <cstdint>
#include <deque>

#include "platform/user/window_object.h"

namespace uao::user::detail {
namespace {

// Sixteen bits of slot and fifteen of generation keep handle values within 31 bits, like
// the platform's, so hosts that store a handle in a 32-bit field keep it whole.
constexpr uintptr_t kSlotBits = 16;
constexpr uintptr_t kSlotMask = (uintptr_t{1} << kSlotBits) - 1;
constexpr uint32_t kMaxGeneration = 0x7FFF;
constexpr size_t kMaxSlots = kSlotMask;  // slot numbers in handles start at 1

struct Slot {
  uint32_t generation = 0;
  std::unique_ptr<Window> window;
};

struct Table {
  std::vector<Slot> slots;
  // Freed slots are reused oldest first, so a stale handle meets a new generation as late as
  // possible.
  std::deque<size_t> freeSlots;
};

// Never destroyed: windows of objects with static storage are destroyed at exit, after the
// statics of this file would be.
Table& TheTable() {
  static auto* table = new Table;
  return *table;
}

HWND MakeHandle(size_t index, uint32_t generation) {
  return reinterpret_cast<HWND>((static_cast<uintptr_t>(generation) << kSlotBits) | (index + 1));
}

}  // namespace

Window* FindWindowObject(HWND hWnd) {
  const auto value = reinterpret_cast<uintptr_t>(hWnd);
  const uintptr_t slotNumber = value & kSlotMask;
  Table& table = TheTable();
  if (slotNumber == 0 || slotNumber > table.slots.size()) return nullptr;
  Slot& slot = table.slots[slotNumber - 1];
  if (!slot.window || (value >> kSlotBits) != slot.generation) return nullptr;
  if (slot.window->thread != std::this_thread::get_id()) return nullptr;
  return slot.window.get();
}

std::vector<HWND> AllWindows() {
  std::vector<HWND> handles;
  for (const Slot& slot : TheTable().slots) {
    if (slot.window && slot.window->thread == std::this_thread::get_id()) handles.push_back(slot.window->handle);
  }
  return handles;
}

Window* AllocateWindow() {
  Table& table = TheTable();
  size_t index = 0;
  if (!table.freeSlots.empty()) {
    index = table.freeSlots.front();
    table.freeSlots.pop_front();
  } else {
    if (table.slots.size() >= kMaxSlots) return nullptr;
    index = table.slots.size();
    table.slots.emplace_back();
  }
  Slot& slot = table.slots[index];
  slot.generation = slot.generation >= kMaxGeneration ? 1 : slot.generation + 1;
  slot.window = std::make_unique<Window>();
  slot.window->handle = MakeHandle(index, slot.generation);
  slot.window->thread = std::this_thread::get_id();
  return slot.window.get();
}

std::vector<HWND>& TopLevels() {
  thread_local auto* tops = new std::vector<HWND>;
  return *tops;
}

HWND TopLevelOf(HWND hWnd) {
  Window* w = FindWindowObject(hWnd);
  while (w != nullptr && w->parent != nullptr) w = FindWindowObject(w->parent);
  return w != nullptr ? w->handle : nullptr;
}

POINT ClientOrigin(const Window& w) {
  POINT origin{w.clientRect.left, w.clientRect.top};
  for (Window* p = FindWindowObject(w.parent); p != nullptr; p = FindWindowObject(p->parent)) {
    origin.x += p->clientRect.left;
    origin.y += p->clientRect.top;
  }
  return origin;
}

void FreeWindow(HWND hWnd) {
  const size_t index = (reinterpret_cast<uintptr_t>(hWnd) & kSlotMask) - 1;
  Table& table = TheTable();
  table.slots[index].window.reset();
  table.freeSlots.push_back(index);
}

}  // namespace uao::user::detail
