// The archive as the reader sees it: the file read in large blocks. A run reads the directory and then each
// entry's local header and data in archive order, so nearly every record, every jump to the next local header
// and every piece of data is served from the block in memory; the file itself sees one read per block and a seek
// only where the reader leaves the blocks. Without it, each record would cost the system a seek and three reads.
// What the file cannot give fails as it would unbuffered: a position the file refuses raises at SetPosition, a
// read past the end comes back short.
// The fuzz build sets both far smaller (DORAR_READ_AHEAD_BLOCK, DORAR_READ_AHEAD_KEPT), so that its small inputs
// cross many blocks.
#pragma once

#include "base/page_buffer.h"
#include "zip/stream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#ifndef DORAR_READ_AHEAD_BLOCK
#define DORAR_READ_AHEAD_BLOCK (256 * 1024)
#endif
#ifndef DORAR_READ_AHEAD_KEPT
#define DORAR_READ_AHEAD_KEPT (64 * 1024)
#endif

class ReadAhead final : public TStream {
public:
  // Large enough that the directory of a pack-sized archive and most entries fit in one block, small enough
  // to be nothing beside the decoder's own buffers.
  static constexpr size_t kBlockSize = DORAR_READ_AHEAD_BLOCK;
  // The end of the previous block kept at the start of the next. A decoder reads its input in pieces and so
  // runs past its entry's data by up to a piece (64 KiB); the next local header lies in what it ran past.
  static constexpr size_t kKeptBehind = DORAR_READ_AHEAD_KEPT;
  static_assert(kKeptBehind < kBlockSize, "a block must hold more than what it keeps of the one before");

  explicit ReadAhead(std::unique_ptr<TStream> source)
      : source_(std::move(source)), size_(source_->Size()), block_(kBlockSize) {}

  size_t Read(void* buffer, size_t count) override;

  // The archive is opened for reading only: the system would take no byte either.
  size_t Write(const void*, size_t) override { return 0; }

  void SetPosition(int64_t position) override;

  int64_t Position() override { return position_; }
  // Asked once: the archive is shared with readers only, so its length holds while the run lasts.
  int64_t Size() override { return size_; }

private:
  // Reads the block that holds the current position; false when the file has nothing there. A block that
  // follows the previous one keeps that one's end before the position.
  bool Fill();

  std::unique_ptr<TStream> source_;
  int64_t size_;
  PageBuffer block_;             // page-aligned, as is the read into it after what it keeps (64 KiB)
  int64_t blockStart_ = 0;       // the archive position of block_[0]
  size_t blockFill_ = 0;         // the bytes of block_ that hold archive data
  int64_t position_ = 0;         // where the reader stands
  int64_t sourcePosition_ = -1;  // where the file stands; -1 until the reader has moved it
};
