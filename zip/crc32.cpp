#include "zip/crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

uint32_t StringCrc32(std::string_view bytes) {
  uint32_t value = 0xFFFFFFFF;
  for (const char c : bytes) value = CRC_32_TAB[(value ^ static_cast<uint8_t>(c)) & 0xFF] ^ (value >> 8);
  return value ^ 0xFFFFFFFF;
}

uint32_t DataCrc32(uint32_t crc, const void* data, size_t size) {
  // zlib takes the length as uInt, so a size beyond it goes in slices.
  const auto* bytes = static_cast<const Bytef*>(data);
  uLong value = crc;
  while (size > 0) {
    const auto slice = static_cast<uInt>(std::min<size_t>(size, std::numeric_limits<uInt>::max()));
    value = crc32(value, bytes, slice);
    bytes += slice;
    size -= slice;
  }
  return static_cast<uint32_t>(value);
}
