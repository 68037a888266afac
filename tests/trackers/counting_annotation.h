// An annotation that counts the RemoveTracker calls its trackers make.
#pragma once

#include <vector>

#include "annotations/base.h"

namespace uao::test {

class CountingAnnotation : public CUAO {
 public:
  void RemoveTracker(CWnd* pWnd) override { removedWith.push_back(pWnd); }
  std::vector<CWnd*> removedWith;
};

}  // namespace uao::test
