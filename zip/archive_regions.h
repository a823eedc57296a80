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
  // Records the stretch without looking for overlaps: its caller (TUnZipper::ClaimRegion) asks Overlaps first and
  // refuses the entry when it does, and only that keeps the recorded stretches disjoint and sorted, as Overlaps
  // needs; a stretch added over another would make Overlaps miss later overlaps. One that meets a recorded one
  // joins it.
  void Add(uint64_t start, uint64_t end);
  void Clear() { byStart_.clear(); }

private:
  std::map<uint64_t, uint64_t> byStart_;  // start -> end
};
