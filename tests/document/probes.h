// Annotations and trackers that write what happens to them into a shared log, so tests can
// check order, ownership and which objects a search visits.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "annotations/base.h"
#include "trackers/rect_tracker.h"

namespace uao::document::testing {

using Log = std::vector<std::string>;

class ProbeRir : public CUAO {
 public:
  ProbeRir(Log& log, std::string name, bool empty = false, bool finds = false)
      : m_log(&log), m_name(std::move(name)), m_bEmpty(empty), m_bFinds(finds) {}
  ProbeRir(const ProbeRir&) = delete;
  ProbeRir& operator=(const ProbeRir&) = delete;
  ~ProbeRir() override { m_log->push_back("delete " + m_name); }

  int IsEmpty() override { return m_bEmpty ? 1 : 0; }
  int Find(const char* /*text*/, int /*bMatchCase*/) override {
    m_log->push_back("find " + m_name);
    return m_bFinds ? 1 : 0;
  }

 private:
  Log* m_log;
  std::string m_name;
  bool m_bEmpty;
  bool m_bFinds;
};

class ProbeTracker : public CUAORectTracker {
 public:
  ProbeTracker(Log& log, CUAO* annotation) : m_log(&log) { pRir = annotation; }
  ProbeTracker(const ProbeTracker&) = delete;
  ProbeTracker& operator=(const ProbeTracker&) = delete;
  ~ProbeTracker() override { m_log->push_back("delete tracker"); }

 private:
  Log* m_log;
};

}  // namespace uao::document::testing
