/*
 * Keeps the set of live graphics objects, which constructors and destructors update and handle
 * lookups consult, and carries out immediate or deferred deletion.
 */
#include "platform/gdi/gdi_object.h"

#include <unordered_set>

namespace uao::gdi {
namespace {

struct HandleTable {
  std::unordered_set<GdiObject*> live;
  size_t stock = 0;
};

HandleTable& Table() {
  // Never freed, so objects destroyed during program exit can still remove themselves.
  static HandleTable* table = new HandleTable();
  return *table;
}

}  // namespace

GdiObject::GdiObject() { Table().live.insert(this); }

GdiObject::~GdiObject() {
  Table().live.erase(this);
  if (stock_) --Table().stock;
}

void GdiObject::MarkStock() {
  if (!stock_) ++Table().stock;
  stock_ = true;
}

GdiObject* GdiObject::FromHandle(HGDIOBJ handle) {
  if (handle == nullptr) return nullptr;
  auto* object = static_cast<GdiObject*>(handle);
  // The cast pointer is only compared with the set here, never followed.
  return Table().live.count(object) ? object : nullptr;
}

void GdiObject::Release() {
  // Without a pending delete an unused object stays alive, ready to be selected again.
  if (--uses_ == 0 && delete_pending_ && !stock_) delete this;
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

size_t LiveObjectCount() { return Table().live.size() - Table().stock; }

}  // namespace uao::gdi
