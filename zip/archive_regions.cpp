#include "zip/archive_regions.h"

#include <iterator>

bool ArchiveRegions::Overlaps(uint64_t start, uint64_t end) const {
  if (start >= end) return false;
  // Disjoint and sorted: only the last stretch starting before `end` can reach into [start, end).
  auto after = byStart_.lower_bound(end);
  if (after == byStart_.begin()) return false;
  return (--after)->second > start;
}

void ArchiveRegions::Add(uint64_t start, uint64_t end) {
  if (start >= end) return;
  // Stretches that meet are kept as one: an archive read in order, header after data after header, stays one
  // stretch, so that recording an entry takes no memory and looking one up stays short.
  auto next = byStart_.lower_bound(start);
  if (next != byStart_.end() && next->first == end) {
    end = next->second;
    next = byStart_.erase(next);
  }
  if (next != byStart_.begin()) {
    const auto previous = std::prev(next);
    if (previous->second == start) {
      previous->second = end;
      return;
    }
  }
  byStart_.emplace_hint(next, start, end);
}
