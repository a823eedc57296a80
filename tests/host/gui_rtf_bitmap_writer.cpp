// Writes what the rich edit of Windows 7 is given for a picture, for gui_rtf_bitmap_test.py to decode on its own.
//   gui_rtf_bitmap_writer PICTURE OUT.rtf
// PICTURE holds the width and the height (four bytes each, little-endian), then the pixels as DecodedPicture has
// them. It goes into a one-picture document as its PNG data, which the stand-in decoder reads back; OUT.rtf gets
// the document converted to the standard bitmap layout.
#include "gui/rtf_pictures.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint32_t Le32(const std::vector<unsigned char>& bytes, size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
         static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

DecodedPicture ReadPicture(const std::vector<unsigned char>& file) {
  if (file.size() < 8) throw Exception("picture file too short");
  return {Le32(file, 0), Le32(file, 4), std::vector<unsigned char>(file.begin() + 8, file.end())};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gui_rtf_bitmap_writer PICTURE OUT.rtf\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string rtf = "{\\rtf1{\\pict\\picwgoal1875\\pichgoal1875\\pngblip\n";
    static constexpr char kDigits[] = "0123456789abcdef";
    for (const unsigned char byte : file) {
      rtf += kDigits[byte >> 4];
      rtf += kDigits[byte & 15];
    }
    rtf += "}}";
    const std::string out = EncodedPicturesToBitmaps(
        rtf, [](const std::vector<unsigned char>& encoded) { return ReadPicture(encoded); }, BitmapLayout::Standard);
    std::ofstream(argv[2], std::ios::binary) << out;
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "gui_rtf_bitmap_writer: %s\n", error.what());
    return 1;
  }
}
