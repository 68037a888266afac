/*
 * Keeps one process-wide set of live object addresses, which the constructor fills and the
 * destructor empties, and against which FromHandle checks a handle. RequestDelete destroys an
 * unused object at once or marks a selected one, and the Release that ends its last use then
 * destroys it. Stock objects come through both unharmed.
 */
#include "platform/gdi/gdi_object.h"

#include <mutex>
#include <unordered_set>

namespace uao::gdi {
namespace {

// Threads make and delete objects at once, so the table is locked; each lookup is one short
// hold of the lock.
struct HandleTable {
  std::mutex mutex;
  std::unordered_set<GdiObject*> live;
  size_t stock = 0;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable();
  return *table;
}

}  // namespace

GdiObject::GdiObject() {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.live.insert(this);
}

GdiObject::~GdiObject() {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.live.erase(this);
  if (stock_) --table.stock;
}

void GdiObject::MarkStock() {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  if (!stock_) ++table.stock;
  stock_ = true;
}

GdiObject* GdiObject::FromHandle(HGDIOBJ handle) {
  if (handle == nullptr) return nullptr;
  auto* object = static_cast<GdiObject*>(handle);
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  return table.live.count(object) ? object : nullptr;
}

void GdiObject::Release() {
  // fetch_sub returns the count before the decrement, so 1 means this was the last use.
  if (uses_.fetch_sub(1, std::memory_order_acq_rel) == 1 && delete_pending_ && !stock_) delete this;
}

bool GdiObject::RequestDelete() {
  if (stock_) return true;
  if (uses_ > 0) {
    delete_pending_ = true;
    return true;
  }
  delete this;
  return true;
}

size_t LiveObjectCount() {
  HandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  // Stock objects sit in live too: 12 live with 10 stock gives 2.
  return table.live.size() - table.stock;
}

}  // namespace uao::gdi
