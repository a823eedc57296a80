// The byte stream the reader and its decoders work on: the archive, an entry's output file, or in tests any
// stand-in. Read and Write move as many bytes as they can; the Buffer forms demand all or raise.
#pragma once

#include "base/errors.h"

#include <cstddef>
#include <cstdint>

class TStream {
public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  // Fewer bytes than asked only at the end of the data (or on a failing device).
  virtual size_t Read(void* buffer, size_t count) = 0;
  // Fewer bytes than given only when the device takes no more.
  virtual size_t Write(const void* buffer, size_t count) = 0;
  // Raises EReadError when the position cannot be reached.
  virtual void SetPosition(int64_t position) = 0;
  virtual int64_t Position() = 0;
  virtual int64_t Size() = 0;

  void ReadBuffer(void* buffer, size_t count) {
    if (Read(buffer, count) != count) throw EReadError();
  }
  void WriteBuffer(const void* buffer, size_t count) {
    if (Write(buffer, count) != count) throw EWriteError();
  }
};
