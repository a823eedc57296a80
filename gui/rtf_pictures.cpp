#include "gui/rtf_pictures.h"

#include "gui/messages.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One step of the RTF syntax: a brace, a control word with its parameter (and, for \bin, the binary bytes it
// announces), a control symbol, or one character of plain text.
struct Token {
  enum Kind { Open, Close, Word, Symbol, Text } kind;
  size_t begin;
  std::string_view name;  // a control word's letters
};

class Scanner {
public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return position_ >= text_.size(); }

  Token Next() {
    const size_t begin = position_;
    const char c = text_[position_++];
    if (c == '{') return {Token::Open, begin, {}};
    if (c == '}') return {Token::Close, begin, {}};
    if (c != '\\') return {Token::Text, begin, {}};
    if (AtEnd()) return {Token::Symbol, begin, {}};
    if (!IsLetter(text_[position_])) {
      // \'hh carries two hex digits; every other symbol is one character.
      const size_t length = text_[position_] == '\'' ? 3 : 1;
      position_ = std::min(text_.size(), position_ + length);
      return {Token::Symbol, begin, {}};
    }
    const size_t nameBegin = position_;
    while (!AtEnd() && IsLetter(text_[position_])) ++position_;
    const std::string_view name = text_.substr(nameBegin, position_ - nameBegin);
    if (!AtEnd() && text_[position_] == '-') ++position_;
    uint64_t parameter = 0;
    while (!AtEnd() && IsDigit(text_[position_])) {
      parameter = std::min<uint64_t>(parameter * 10 + static_cast<unsigned>(text_[position_] - '0'), text_.size());
      ++position_;
    }
    if (!AtEnd() && text_[position_] == ' ') ++position_;
    // The bytes after \bin are data, braces and backslashes included.
    if (name == "bin") position_ = static_cast<size_t>(std::min<uint64_t>(text_.size(), position_ + parameter));
    return {Token::Word, begin, name};
  }

private:
  std::string_view text_;
  size_t position_ = 0;
};

// Where the parts that a conversion replaces lie in one picture group.
struct PictureGroup {
  size_t blipBegin = npos;  // the letters of \pngblip or \jpegblip
  size_t blipLength = 0;
  size_t dataBegin = npos;  // the first hex digit
  size_t dataEnd = npos;    // the group's closing brace
  bool binary = false;      // data given through \bin, which the document never uses
};

// Reads a picture group up to its closing brace; the scanner stands right after "{\pict".
PictureGroup ReadPictureGroup(std::string_view rtf, Scanner& scanner) {
  PictureGroup group;
  int depth = 1;
  while (!scanner.AtEnd()) {
    const Token token = scanner.Next();
    if (token.kind == Token::Close && --depth == 0) {
      group.dataEnd = token.begin;
      if (group.dataBegin == npos) group.dataBegin = token.begin;
      return group;
    }
    if (token.kind == Token::Text && depth == 1) {
      const char c = rtf[token.begin];
      if (IsSpace(c)) continue;
      if (HexValue(c) < 0) throw ERtfPictureError(gui_messages::PictureHoldsNoHexDigit());
      if (group.dataBegin == npos) group.dataBegin = token.begin;
      continue;
    }
    // The hex data is the group's last part: nothing else of the group may follow it.
    if (group.dataBegin != npos) throw ERtfPictureError(gui_messages::PictureDataNotLast());
    if (token.kind == Token::Open) ++depth;
    if (token.kind != Token::Word || depth != 1) continue;
    if (token.name == "pngblip" || token.name == "jpegblip") {
      group.blipBegin = token.begin + 1;
      group.blipLength = token.name.size();
    }
    if (token.name == "bin") group.binary = true;
  }
  throw ERtfPictureError(gui_messages::PictureGroupNotEnded());
}

std::vector<unsigned char> HexBytes(std::string_view hex) {
  std::vector<unsigned char> bytes;
  bytes.reserve(hex.size() / 2);
  int high = -1;
  for (const char c : hex) {
    if (IsSpace(c)) continue;
    if (high < 0) {
      high = HexValue(c);
    } else {
      bytes.push_back(static_cast<unsigned char>(high * 16 + HexValue(c)));
      high = -1;
    }
  }
  if (high >= 0) throw ERtfPictureError(gui_messages::PictureOddHexDigits());
  return bytes;
}

void AppendHex(std::string& out, const std::vector<unsigned char>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  constexpr size_t kBytesPerLine = 64;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % kBytesPerLine == 0) out += '\n';
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
}

void PutLe(std::vector<unsigned char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A packed bitmap (see the header): BITMAPINFOHEADER, no colour table, then 24-bit rows from the bottom up, each
// padded to four bytes; for Wine's reading four bytes that it takes for a colour-table entry come between.
// Premultiplied colours over white are the colour plus the white that the transparent part lets through.
std::vector<unsigned char> PackedBitmap(const DecodedPicture& picture, BitmapLayout layout) {
  const uint64_t width = picture.width;
  const uint64_t height = picture.height;
  // A bitmap's image size is a signed 32-bit value; checked first, so that no product below can overflow.
  constexpr uint64_t kLargest = std::numeric_limits<int32_t>::max();
  const uint64_t stride = (width * 3 + 3) / 4 * 4;
  if (width > kLargest || height > kLargest || stride * height > kLargest)
    throw ERtfPictureError(gui_messages::PictureTooLarge(width, height));
  if (width == 0 || height == 0 || picture.pixels.size() != width * height * 4)
    throw ERtfPictureError(gui_messages::PicturePixelsMismatch(width, height));
  constexpr uint32_t kHeaderSize = 40;
  const uint32_t lead = layout == BitmapLayout::WineReading ? 4 : 0;
  constexpr uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch

  std::vector<unsigned char> bitmap;
  bitmap.reserve(kHeaderSize + lead + stride * height);
  PutLe(bitmap, kHeaderSize, 4);
  PutLe(bitmap, static_cast<uint32_t>(width), 4);
  PutLe(bitmap, static_cast<uint32_t>(height), 4);  // positive: bottom-up
  PutLe(bitmap, 1, 2);                              // planes
  PutLe(bitmap, 24, 2);                             // bits per pixel
  PutLe(bitmap, 0, 4);                              // BI_RGB
  PutLe(bitmap, static_cast<uint32_t>(stride * height), 4);
  PutLe(bitmap, kPixelsPerMetre, 4);
  PutLe(bitmap, kPixelsPerMetre, 4);
  PutLe(bitmap, 0, 4);  // colours used
  PutLe(bitmap, 0, 4);  // colours important
  bitmap.insert(bitmap.end(), lead, 0);
  for (uint64_t y = height; y-- > 0;) {
    const unsigned char* pixel = picture.pixels.data() + y * width * 4;
    for (uint64_t x = 0; x < width; ++x, pixel += 4) {
      const int white = 255 - pixel[3];
      for (int channel = 0; channel < 3; ++channel)
        bitmap.push_back(static_cast<unsigned char>(std::min(255, pixel[channel] + white)));
    }
    for (uint64_t pad = width * 3; pad < stride; ++pad) bitmap.push_back(0);
  }
  return bitmap;
}

}  // namespace

std::string EncodedPicturesToBitmaps(std::string_view rtf, const PictureDecoder& decode, BitmapLayout layout) {
  std::string out;
  out.reserve(rtf.size());
  size_t copied = 0;
  Scanner scanner(rtf);
  while (!scanner.AtEnd()) {
    if (scanner.Next().kind != Token::Open || scanner.AtEnd()) continue;
    Scanner lookAhead = scanner;
    const Token first = lookAhead.Next();
    if (first.kind != Token::Word || first.name != "pict") continue;
    scanner = lookAhead;
    const PictureGroup group = ReadPictureGroup(rtf, scanner);
    if (group.blipBegin == npos || group.binary) continue;

    const std::vector<unsigned char> bitmap =
        PackedBitmap(decode(HexBytes(rtf.substr(group.dataBegin, group.dataEnd - group.dataBegin))), layout);
    out.append(rtf, copied, group.blipBegin - copied);
    out += "dibitmap0";
    const size_t afterBlip = group.blipBegin + group.blipLength;
    out.append(rtf, afterBlip, group.dataBegin - afterBlip);
    AppendHex(out, bitmap);
    copied = group.dataEnd;
  }
  out.append(rtf, copied);
  return out;
}
