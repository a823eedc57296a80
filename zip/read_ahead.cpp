/*
 * Serves reads by copying from one block in memory and refills it when the position falls outside.
 * SetPosition moves within the block for free and otherwise empties it, so the next Read has to
 * call Fill. The block's start, its fill and the two positions must change together.
 */
#include "zip/read_ahead.h"

#include <algorithm>
#include <cstring>

size_t ReadAhead::Read(void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    if (position_ < blockStart_ || position_ >= blockStart_ + static_cast<int64_t>(blockFill_)) {
      if (!Fill()) break;
    }
    const size_t at = static_cast<size_t>(position_ - blockStart_);
    const size_t piece = std::min(count - done, blockFill_ - at);
    std::memcpy(out + done, block_.data() + at, piece);
    done += piece;
    position_ += static_cast<int64_t>(piece);
  }
  return done;
}

void ReadAhead::SetPosition(int64_t position) {
  // Inside the block (or just after it, where the next block starts) nothing needs the file.
  if (position >= blockStart_ && position <= blockStart_ + static_cast<int64_t>(blockFill_)) {
    position_ = position;
    return;
  }
  // The source moves first: if it raises, the block and the position still agree.
  source_->SetPosition(position);
  sourcePosition_ = blockStart_ = position_ = position;
  blockFill_ = 0;
}

bool ReadAhead::Fill() {
  const int64_t blockEnd = blockStart_ + static_cast<int64_t>(blockFill_);
  size_t kept = 0;
  // With a full 256 KiB block read to its end, the last 64 KiB move to the front and 192 KiB are
  // read behind them.
  if (position_ == blockEnd && sourcePosition_ == blockEnd) {
    kept = std::min(blockFill_, kKeptBehind);
    std::memmove(block_.data(), block_.data() + (blockFill_ - kept), kept);
  } else if (sourcePosition_ != position_) {
    source_->SetPosition(position_);
  }
  blockStart_ = position_ - static_cast<int64_t>(kept);
  const size_t fresh = source_->Read(block_.data() + kept, block_.size() - kept);
  blockFill_ = kept + fresh;
  sourcePosition_ = position_ + static_cast<int64_t>(fresh);
  return fresh > 0;
}
