#include "zip/decompressor.h"

#include "zip/crc32.h"
#include "zip/read_ahead.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The input is taken in pieces of what the archive's read-ahead keeps of its previous block (64 KiB): one request
// per few chunks of Deflate data instead of one per chunk. A decoder runs past its entry's data by at most one
// piece, so the next local header is still in memory.
constexpr auto kInputPiece = static_cast<uInt>(ReadAhead::kKeptBehind);

std::string ZlibErrorText(int code) {
  switch (code) {
    case Z_ERRNO:
      return "file error";
    case Z_STREAM_ERROR:
      return "stream error";
    case Z_DATA_ERROR:
      return "data error";
    case Z_MEM_ERROR:
      return "insufficient memory";
    case Z_BUF_ERROR:
      return "buffer error";
    case Z_VERSION_ERROR:
      return "incompatible version";
    case Z_NEED_DICT:
      return "need dictionary";
    default:
      return "unknown zlib error " + std::to_string(code);
  }
}

}  // namespace

InflateStream::InflateStream() : stream_(std::make_unique<z_stream>()) {}

InflateStream::~InflateStream() {
  if (made_) inflateEnd(stream_.get());
}

z_stream& InflateStream::Start() {
  const int result = made_ ? inflateReset(stream_.get()) : inflateInit2(stream_.get(), -MAX_WBITS);
  if (result != Z_OK) throw EDecompressionError(ZlibErrorText(result));
  made_ = true;
  // What the previous entry's decoding read ahead is not this entry's data.
  stream_->next_in = nullptr;
  stream_->avail_in = 0;
  return *stream_;
}

TDeCompressor::TDeCompressor(TStream& input, TStream& output, uint32_t chunkSize, TransferBuffers& buffers)
    : InputStream(input), OutputStream(output), ChunkSize(chunkSize), Buffers(buffers) {}

void TInflater::Decompress() {
  CrcValue = 0;
  uint64_t inputRead = 0;
  // A zero chunk could never hold output, so the loop would not end.
  const size_t batch = static_cast<size_t>(std::max<uint32_t>(ChunkSize, 1)) * kChunksPerWrite;
  Buffers.input.Reserve(kInputPiece);
  Buffers.output.Reserve(batch);
  Bytef* const input = Buffers.input.data();
  Bytef* const chunk = Buffers.output.data();
  z_stream& zs = Buffers.inflate.Start();
  for (bool ended = false; !ended;) {
    zs.next_out = chunk;
    zs.avail_out = static_cast<uInt>(batch);
    while (zs.avail_out > 0 && !ended) {
      if (zs.avail_in == 0) {
        // Up to the expected end first, so that a small entry does not copy a whole piece of what follows it;
        // whole pieces from there on, should the data run longer.
        const uint64_t piece =
            inputRead < ExpectedInput ? std::min<uint64_t>(kInputPiece, ExpectedInput - inputRead) : kInputPiece;
        zs.next_in = input;
        zs.avail_in = static_cast<uInt>(InputStream.Read(input, static_cast<size_t>(piece)));
        inputRead += zs.avail_in;
      }
      // With no input left inflate cannot move and says Z_BUF_ERROR: the archive ended inside the stream.
      const int result = inflate(&zs, Z_NO_FLUSH);
      if (result == Z_STREAM_END) ended = true;
      else if (result != Z_OK) throw EDecompressionError(ZlibErrorText(result));
    }
    const size_t produced = batch - zs.avail_out;
    CrcValue = DataCrc32(CrcValue, chunk, produced);
    OutputStream.WriteBuffer(chunk, produced);
  }
  InputUsed = inputRead - zs.avail_in;
}

TDeCompressorClass FindDeCompressorClass(uint16_t method) {
  if (method != TInflater::kZipID) return nullptr;
  return [](TStream& input, TStream& output, uint32_t chunkSize,
            TransferBuffers& buffers) -> std::unique_ptr<TDeCompressor> {
    return std::make_unique<TInflater>(input, output, chunkSize, buffers);
  };
}
