/*
 * Holds the single input source shared by all threads, maps null to a built-in source without
 * input and back, and restarts the calling thread's idle fetch count when the source is set.
 */
#include "platform/user/input_source.h"

#include "platform/user/queue_internal.h"

namespace uao::user {
namespace {

class NoInput final : public InputSource {
 public:
  bool Poll(MSG& /*msg*/) override { return false; }
  bool Wait() override { return false; }
};

NoInput g_noInput;
InputSource* g_source = &g_noInput;

}  // namespace

InputSource* SetInputSource(InputSource* source) {
  InputSource* previous = g_source;
  g_source = source != nullptr ? source : &g_noInput;
  detail::ResetIdleFetches();
  return previous == &g_noInput ? nullptr : previous;
}

InputSource& CurrentInputSource() { return *g_source; }

}  // namespace uao::user
