// The stretches of the archive that a run has already used: the central directory and, entry by entry, each
// local header with the data read for it. An entry whose bytes fall into a used stretch is a hostile archive's
// trick to make a few bytes decode many times over, so the reader refuses it.
#pragma once

#include <cstdint>
#include <map>

class ArchiveRegions {
public:
  // Both ask for [start, end); an empty stretch overlaps nothing.
  bool Overlaps(uint64_t start, uint64_t end) const;
  // Only stretches that overlap nothing recorded are added, so the recorded ones stay disjoint and sorted; one that
  // meets a recorded one joins it.
  void Add(uint64_t start, uint64_t end);
  void Clear() { byStart_.clear(); }

private:
  std::map<uint64_t, uint64_t> byStart_;  // start -> end
};
