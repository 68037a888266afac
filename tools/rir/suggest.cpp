/*
 * Finds the closest of a set of names by computing the edit distance to each.
 */
#include "tools/rir/suggest.h"

#include <algorithm>
#include <vector>

namespace uao::rir {
namespace {

size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      // One row serves as the whole table: row[j] still holds the value for the previous i, and
      // diagonal the one before it. A swap costs two edits, so "dmup" is 2 from "dump".
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string_view ClosestName(std::string_view given, std::span<const std::string> names, size_t maxDistance) {
  std::string_view closest;
  // One past the limit, so the strict comparison accepts a distance of exactly maxDistance.
  size_t best = maxDistance + 1;
  for (const std::string& name : names) {
    if (size_t d = EditDistance(given, name); d < best) {
      best = d;
      closest = name;
    }
  }
  return closest;
}

}  // namespace uao::rir
