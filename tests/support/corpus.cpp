/*
 * Turns the text of a table into values that tests can compare: nested lists, the fields of a
 * line, and a digest as hex. The list reader is a recursive descent over one string, with a single
 * position that the nested calls share and move forward. Splitting and hashing keep no state
 * between calls.
 */
#include "tests/support/corpus.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace {

class JsonReader {
public:
  // Keeps a reference, so the text must outlive the reader; ParseJson uses its reader up within
  // one expression.
  explicit JsonReader(const std::string& text) : text_(text) {}
  // Leaves pos_ just past the value it read, which lets the array branch call it again for each
  // item. Where a value, a closing quote or a closing bracket is still due, at() throws
  // std::out_of_range when the text ends.
  JsonValue Value() {
    JsonValue value;
    Space();
    if (text_.at(pos_) == '[') {
      ++pos_;
      for (Space(); text_.at(pos_) != ']'; Space()) {
        value.items.push_back(Value());
        Space();
        // The comma is skipped if present, not demanded: "[1 2]" gives the same two items as
        // "[1,2]".
        if (text_.at(pos_) == ',') ++pos_;
      }
      ++pos_;
    } else if (text_.at(pos_) == '"') {
      for (++pos_; text_.at(pos_) != '"'; ++pos_) {
        if (text_[pos_] != '\\') {
          value.text += text_[pos_];
        } else if (text_.at(++pos_) == 'u') {
          // Characters of the Basic Multilingual Plane as UTF-8; lone surrogates only occur in names that
          // the table marks for matching by content.
          const auto code = static_cast<uint32_t>(std::strtoul(text_.substr(pos_ + 1, 4).c_str(), nullptr, 16));
          if (code < 0x80) {
            value.text += static_cast<char>(code);
          } else if (code < 0x800) {
            value.text += static_cast<char>(0xC0 | (code >> 6));
            value.text += static_cast<char>(0x80 | (code & 0x3F));
          } else {
            value.text += static_cast<char>(0xE0 | (code >> 12));
            value.text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            value.text += static_cast<char>(0x80 | (code & 0x3F));
          }
          // Stops on the last hex digit; the loop's own ++pos_ then steps past it.
          pos_ += 4;
        } else {
          value.text += text_[pos_];
        }
      }
      ++pos_;
    } else {
      // A bare value may end with the text, as in "42" alone, hence the size check here instead of
      // at().
      while (pos_ < text_.size() && std::string(",] ").find(text_[pos_]) == std::string::npos) {
        value.text += text_[pos_++];
      }
    }
    return value;
  }

private:
  void Space() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  const std::string& text_;
  size_t pos_ = 0;
};

}  // namespace

JsonValue ParseJson(const std::string& text) { return JsonReader(text).Value(); }

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  // getline reports nothing after a final separator: "a,b," yields "a" and "b", and the empty
  // third field is added here. An empty line yields no fields.
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

std::string Sha256(const std::string& data) {
  static constexpr uint32_t k[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
      0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
      0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
      0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
      0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
      0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
      0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
  uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  // Pads to whole 64-byte blocks, leaving 8 bytes for the length: 55 bytes of data fill one block,
  // 56 need two.
  std::string message = data + '\x80';
  while (message.size() % 64 != 56) message += '\0';
  // Counted from data, since message already includes padding.
  const uint64_t bits = uint64_t{data.size()} * 8;
  for (int i = 7; i >= 0; --i) message += static_cast<char>(bits >> (8 * i));
  const auto rotr = [](uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
  for (size_t block = 0; block < message.size(); block += 64) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      w[i] = 0;
      // Without the cast to uint8_t, a negative char would sign-extend and overwrite the higher
      // bytes with ones.
      for (int j = 0; j < 4; ++j) w[i] = (w[i] << 8) | static_cast<uint8_t>(message[block + 4 * i + j]);
    }
    for (int i = 16; i < 64; ++i) {
      const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
      const uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
      const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      // The order matters: each variable takes its neighbour's value before that neighbour is
      // overwritten.
      hh = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += hh;
  }
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (uint32_t word : h) {
    // Highest four bits first, so leading zeros stay and the result always has 64 digits.
    for (int i = 28; i >= 0; i -= 4) hex += digits[(word >> i) & 0xF];
  }
  return hex;
}
