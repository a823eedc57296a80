// The staging copy's transfer: the whole of a stream into another through one bounded buffer.
#pragma once

#include "zip/stream.h"

#include <cstddef>

constexpr std::size_t kCopyChunkSize = 131072;

// Copies exactly from.Size() bytes, reading each chunk in full; a short write is repeated for the rest of the
// chunk, and a write that stores nothing raises EWriteError.
void CopyInChunks(TStream& from, TStream& to);
