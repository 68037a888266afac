/*
 * Replaces the global operator new and delete with versions over malloc and free that can be made
 * to fail. Every form of new here ends in Allocate, which spends the calling thread's countdown
 * first and checks the shared size limit second. The functions in uao::testing only set or read
 * those two values.
 */
#include "tests/support/alloc_failure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

thread_local unsigned g_countdown = 0;
std::atomic<std::size_t> g_largest{0};

void* Allocate(std::size_t size) {
  // Testing for zero first keeps the unsigned counter from wrapping. After FailNewAfter(2) the
  // first call goes from 2 to 1 and allocates, the second reaches 0 and throws, and later calls
  // are disarmed again.
  if (g_countdown != 0 && --g_countdown == 0) throw std::bad_alloc();
  const std::size_t largest = g_largest.load(std::memory_order_relaxed);
  if (largest != 0 && size > largest) throw std::bad_alloc();
  // malloc(0) may return null, which the next line would take for exhausted memory, so an empty
  // request asks for one byte.
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

namespace uao::testing {

void FailNewAfter(unsigned n) { g_countdown = n; }

bool NewFailurePending() { return g_countdown != 0; }

void FailNewAbove(std::size_t bytes) { g_largest.store(bytes, std::memory_order_relaxed); }

}  // namespace uao::testing

// The replacements pair malloc with free in every form, so sanitizers see matching calls.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  // An exception leaving a noexcept function would end the program, so an injected failure shows
  // up here as nullptr.
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept { std::free(memory); }
