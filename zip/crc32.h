// The CRC-32 of the ZIP format (reflected polynomial 0xEDB88320). The table is the definition and serves the
// short names of the Unicode path check; entry data goes through zlib's crc32(), which computes the same value
// many times faster than a byte at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr std::array<uint32_t, 256> MakeCrc32Table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t value = n;
    for (int shift = 0; shift < 8; ++shift) value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
    table[n] = value;
  }
  return table;
}

inline constexpr std::array<uint32_t, 256> CRC_32_TAB = MakeCrc32Table();

// CRC-32 of a byte string; 0 for an empty one.
uint32_t StringCrc32(std::string_view bytes);

// Continues a CRC-32 (0 to start) over more data.
uint32_t DataCrc32(uint32_t crc, const void* data, size_t size);
