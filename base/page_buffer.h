// A buffer of bytes that starts on a page boundary, for data on its way to or from the system's read and write
// calls. Where an ordinary allocation lands follows whatever was allocated before it (the length of a folder's
// name is enough to move it), and the kernel copies a buffer that starts in the last bytes of a page far slower:
// a page-aligned start makes the cost of every transfer the same from run to run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

class PageBuffer {
public:
  // 4 KiB on every system the program is built for; a larger page is a multiple of it.
  static constexpr size_t kPageSize = 4096;

  PageBuffer() = default;
  explicit PageBuffer(size_t size) { Allocate(size); }

  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }

  // Makes room for at least `size` bytes; what the buffer held is not kept when it has to grow.
  void Reserve(size_t size) {
    if (size_ < size) Allocate(size);
  }

private:
  struct Release {
    void operator()(uint8_t* bytes) const { operator delete[](bytes, std::align_val_t{kPageSize}); }
  };

  void Allocate(size_t size) {
    bytes_.reset();
    size_ = 0;
    bytes_.reset(static_cast<uint8_t*>(operator new[](size, std::align_val_t{kPageSize})));
    size_ = size;
  }

  std::unique_ptr<uint8_t[], Release> bytes_;
  size_t size_ = 0;
};
