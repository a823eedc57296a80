// Small reads shared by the directory and the local header code.
#pragma once

#include <cstddef>
#include <string>

#include "zip/records.h"
#include "zip/stream.h"

// Reads a fixed-size record; raises EReadError when the stream ends inside it.
template <size_t N>
RecordBytes<N> ReadRecord(TStream& stream) {
  RecordBytes<N> bytes{};
  stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

// Reads a name or extra field of a 16-bit length, so at most 64 KiB.
inline std::string ReadText(TStream& stream, uint16_t length) {
  std::string text(length, '\0');
  stream.ReadBuffer(text.data(), text.size());
  return text;
}
