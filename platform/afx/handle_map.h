// The class library's wrappers found by handle. Wrappers attached to their handles are known
// to the whole process; the temporary wrappers that FromHandle makes for other handles belong
// to the calling thread, as the class library keeps them, and are deleted by DeleteTempMap on
// that thread or when the thread ends. So threads that draw at the same time never share or
// delete each other's temporaries.
#pragma once

#include <mutex>
#include <unordered_map>

namespace uao::afx {

// Forget(wrapper) clears the wrapper's handle, which a temporary never owns, and deletes it.
template <typename Handle, typename Wrapper, void (*Forget)(Wrapper*)>
class HandleMap {
 public:
  void Attach(Handle handle, Wrapper* wrapper) {
    std::lock_guard lock(mutex_);
    permanent_[handle] = wrapper;
  }
  // Removes the handle's entry when it is this wrapper's; true when it was.
  bool Detach(Handle handle, const Wrapper* wrapper) {
    std::lock_guard lock(mutex_);
    auto it = permanent_.find(handle);
    if (it == permanent_.end() || it->second != wrapper) return false;
    permanent_.erase(it);
    return true;
  }
  // The attached wrapper, else this thread's temporary one, else null.
  Wrapper* Find(Handle handle) {
    {
      std::lock_guard lock(mutex_);
      if (auto it = permanent_.find(handle); it != permanent_.end()) return it->second;
    }
    auto& temporary = Temporaries().map;
    auto it = temporary.find(handle);
    return it != temporary.end() ? it->second : nullptr;
  }
  void AddTemporary(Handle handle, Wrapper* wrapper) { Temporaries().map[handle] = wrapper; }
  void DeleteTemporaries() {
    auto taken = std::move(Temporaries().map);
    Temporaries().map.clear();
    for (auto& entry : taken) Forget(entry.second);
  }

 private:
  struct Local {
    std::unordered_map<Handle, Wrapper*> map;
    Local() = default;
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    ~Local() {
      for (auto& entry : map) Forget(entry.second);
    }
  };
  static Local& Temporaries() {
    thread_local Local local;
    return local;
  }

  std::mutex mutex_;
  std::unordered_map<Handle, Wrapper*> permanent_;
};

}  // namespace uao::afx
