// Decoders of entry data: one per compression method, each streaming from the archive into the output while
// it checksums what it writes.
#pragma once

#include "base/errors.h"
#include "base/page_buffer.h"
#include "zip/records.h"
#include "zip/stream.h"

#include <cstdint>
#include <memory>

// A failure of the Deflate decoding, carrying zlib's text for its result code ("data error", "buffer error").
class EDecompressionError : public EStreamError {
  using EStreamError::EStreamError;
};

// Output chunks that go to the output stream in one write, decoded or copied. A write per 16 KiB chunk costs
// more in system calls than the reader's own work; batches of 256 KiB keep memory small and the calls few.
constexpr uint32_t kChunksPerWrite = 16;

struct z_stream_s;

// zlib's raw inflate stream, made at a reader's first Deflate entry and reset for each later one: its state and
// window (about 40 KiB) would otherwise be taken and given back for every entry, which for small files costs more
// than decoding them. inflateEnd runs when the reader goes.
class InflateStream {
public:
  InflateStream();
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;
  ~InflateStream();

  // The stream, ready for the first byte of an entry's data. Raises EDecompressionError with zlib's text when
  // zlib cannot make or reset it.
  z_stream_s& Start();

private:
  std::unique_ptr<z_stream_s> stream_;
  bool made_ = false;
};

// The buffers that a reader's decoding and stored copies pass data through, taken once for all its entries: under
// Wine and on Windows, memory of these sizes comes fresh from the system each time it is taken, and asking for it
// per entry cost more than the entries' own writes. Both start on a page, as the file's write takes them best.
struct TransferBuffers {
  PageBuffer input;       // archive data on its way to a decoder
  PageBuffer output;      // decoded or copied data on its way to the file
  InflateStream inflate;  // the Deflate decoder's state
};

class TDeCompressor {
public:
  TDeCompressor(TStream& input, TStream& output, uint32_t chunkSize, TransferBuffers& buffers);
  TDeCompressor(const TDeCompressor&) = delete;
  TDeCompressor& operator=(const TDeCompressor&) = delete;
  virtual ~TDeCompressor() = default;

  // Decodes the whole entry; afterwards CrcValue is the CRC-32 of every byte written.
  virtual void Decompress() = 0;
  // The compression method number the class decodes.
  virtual uint16_t ZipID() const = 0;

  TStream& InputStream;
  TStream& OutputStream;
  uint32_t CrcValue = 0;
  // The input bytes that the entry's directory says its data takes; 0 when it does not say. Only a hint for
  // how much to read: the decoding goes on to the data's own end wherever that lies.
  uint64_t ExpectedInput = 0;
  // After Decompress, the input bytes that the entry's data took, without what was read ahead past its end.
  uint64_t InputUsed = 0;
  uint32_t ChunkSize;  // the unit of decoded output; kChunksPerWrite of them go out per write
  TransferBuffers& Buffers;
};

// Raw Deflate through zlib. It decodes to the stream's final block whatever the headers say about
// sizes; bytes it read ahead past that end are simply not used.
class TInflater final : public TDeCompressor {
public:
  static constexpr uint16_t kZipID = zip_methods::kDeflated;
  using TDeCompressor::TDeCompressor;

  void Decompress() override;
  uint16_t ZipID() const override { return kZipID; }
};

// The decoder class for a method, as a constructor to call; null when no class decodes it.
using TDeCompressorClass = std::unique_ptr<TDeCompressor> (*)(TStream& input, TStream& output, uint32_t chunkSize,
                                                              TransferBuffers& buffers);
TDeCompressorClass FindDeCompressorClass(uint16_t method);
