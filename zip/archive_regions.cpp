#include "zip/archive_regions.h"

bool ArchiveRegions::Overlaps(uint64_t start, uint64_t end) const {
  if (start >= end) return false;
  // Disjoint and sorted: only the last stretch starting before `end` can reach into [start, end).
  auto after = byStart_.lower_bound(end);
  if (after == byStart_.begin()) return false;
  return (--after)->second > start;
}

void ArchiveRegions::Add(uint64_t start, uint64_t end) {
  if (start < end) byStart_.emplace(start, end);
}
