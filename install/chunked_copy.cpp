/*
 * Copies a stream chunk by chunk, with the length fixed by one Size() call at the start.
 */
#include "install/chunked_copy.h"

#include "base/errors.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

void WriteFully(TStream& to, const unsigned char* data, std::size_t count) {
  while (count > 0) {
    const std::size_t written = to.Write(data, count);
    // Without this, a write that makes no progress would loop forever.
    if (written == 0) throw EWriteError();
    data += written;
    count -= written;
  }
}

}  // namespace

void CopyInChunks(TStream& from, TStream& to) {
  auto remaining = static_cast<std::uint64_t>(from.Size());
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunkSize, remaining)));
  while (remaining > 0) {
    // 300000 bytes go as 131072, 131072 and 37856; an empty stream skips the loop.
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), remaining));
    from.ReadBuffer(buffer.data(), count);
    WriteFully(to, buffer.data(), count);
    remaining -= count;
  }
}
