// The staging copy's transfer: a known number of bytes from a source to a sink through one bounded buffer.
#pragma once

#include <cstddef>
#include <cstdint>

class ByteSource {
public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Fills the whole buffer; the copy never asks for more than remains.
  virtual void ReadFully(void* buffer, std::size_t count) = 0;
};

class ByteSink {
public:
  virtual ~ByteSink() = default;
  // Returns how many bytes were stored, 0 when the device takes nothing more.
  virtual std::size_t Write(const void* data, std::size_t count) = 0;
};

constexpr std::size_t kCopyChunkSize = 131072;

// Copies exactly from.Size() bytes, repeating short writes; a write that stores nothing raises EWriteError.
void CopyInChunks(ByteSource& from, ByteSink& to);
