// The base of every graphics object handed out by handle (pens, brushes, bitmaps, palettes,
// regions, fonts, device contexts).
#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

#include "platform/win/gdi_constants.h"
#include "platform/win/types.h"

namespace uao::gdi {

// A handle is the object's address, but it is only dereferenced after the handle table has
// confirmed that the object is alive, so stale and foreign handles are refused, not followed.
//
// Objects selected into device contexts (including states kept by SaveDC) are counted. Deleting
// a selected object succeeds at once but is deferred: the object dies when the last selection
// lets go of it. Stock objects are never deleted.
//
// Threads: the handle table and the selection counts may be used by several threads at once
// (stock objects are selected everywhere); any other object is used by one thread at a time.
class GdiObject {
 public:
  GdiObject();
  virtual ~GdiObject();
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  // OBJ_PEN, OBJ_EXTPEN, OBJ_BRUSH, OBJ_DC, OBJ_PAL, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_MEMDC.
  virtual int ObjectType() const = 0;
  // GetObject: with out null, the bytes needed; else copies at most size bytes of the object's
  // description and returns the bytes written, 0 when size is too small for this type.
  virtual int GetObjectData(int size, void* out) const = 0;

  HGDIOBJ Handle() { return static_cast<HGDIOBJ>(this); }
  // The live object behind a handle, or null.
  static GdiObject* FromHandle(HGDIOBJ handle);
  // The live object of the given type (one of the OBJ_ values; 0 for any), or null.
  template <class T>
  static T* FromHandleAs(HGDIOBJ handle, int type) {
    GdiObject* object = FromHandle(handle);
    if (object == nullptr || (type != 0 && object->ObjectType() != type)) return nullptr;
    return static_cast<T*>(object);
  }

  bool IsStock() const { return stock_; }
  void MarkStock();

  // Selection counting, used by device contexts.
  void Retain() { uses_.fetch_add(1, std::memory_order_relaxed); }
  void Release();
  int Uses() const { return uses_.load(std::memory_order_relaxed); }

  // DeleteObject: destroys at once when unused, else when the last selection ends. Stock
  // objects stay. Returns false only for objects that refuse deletion.
  bool RequestDelete();

 private:
  std::atomic<int> uses_{0};
  bool stock_ = false;
  bool delete_pending_ = false;
};

// A counted reference from a device context's state to a selected object.
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(GdiObject* object) : object_(object) {
    if (object_) object_->Retain();
  }
  ObjectRef(const ObjectRef& other) : ObjectRef(other.object_) {}
  ObjectRef& operator=(const ObjectRef& other) {
    ObjectRef copy(other);
    std::swap(object_, copy.object_);
    return *this;
  }
  ~ObjectRef() {
    if (object_) object_->Release();
  }
  GdiObject* Get() const { return object_; }
  HGDIOBJ Handle() const { return object_ ? object_->Handle() : nullptr; }
  template <class T>
  T* As() const {
    return static_cast<T*>(object_);
  }

 private:
  GdiObject* object_ = nullptr;
};

// Objects alive now, stock objects excluded, so that tests can assert a drawing leaked nothing.
size_t LiveObjectCount();

// Stock objects: the graphics layer makes pens, brushes, the default palette and the default
// 1x1 bitmap; fonts are registered by the text code (SYSTEM_FONT is the default font of new DCs).
GdiObject* StockObject(int id);
void RegisterStockObject(int id, GdiObject* object);
// The bitmap every new memory DC starts with.
GdiObject* DefaultBitmap();

}  // namespace uao::gdi
