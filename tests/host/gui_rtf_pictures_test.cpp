#include "gui/rtf_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Stands in for the picture decoder: every "PNG" is the bytes 'P', 'N', 'G', <index>, and the index picks one of these
// pictures, so a test sees both what reached the decoder and where its result went.
const std::vector<DecodedPicture> kPictures = {
    // 2 x 2: opaque blue, fully transparent; half-transparent red (premultiplied 128 of 255), opaque white.
    {2, 2, {255, 0, 0, 255, 0, 0, 0, 0, /**/ 0, 0, 128, 128, 255, 255, 255, 255}},
    // 1 x 1 opaque green.
    {1, 1, {0, 255, 0, 255}},
};

DecodedPicture FakeDecode(const std::vector<unsigned char>& png) {
  if (png.size() != 4 || png[0] != 'P' || png[1] != 'N' || png[2] != 'G' || png[3] >= kPictures.size())
    throw Exception("not a fake PNG");
  return kPictures[png[3]];
}

std::string PngHex(int index) { return "504e47" + std::string(index < 16 ? "0" : "") + std::to_string(index); }

std::vector<unsigned char> Unhex(const std::string& hex) {
  std::vector<unsigned char> bytes;
  std::string digits;
  for (const char c : hex)
    if (c != '\r' && c != '\n' && c != ' ') digits += c;
  for (size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes.push_back(static_cast<unsigned char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

uint32_t Le(const std::vector<unsigned char>& bytes, size_t offset, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[offset + i];
  return value;
}

// The bitmap bytes of the n-th converted picture in the output.
std::vector<unsigned char> BitmapAt(const std::string& rtf, int n) {
  size_t at = 0;
  for (int i = 0; i <= n; ++i) at = rtf.find("\\dibitmap0", at) + 1;
  const size_t begin = at - 1 + std::string("\\dibitmap0").size();
  return Unhex(rtf.substr(begin, rtf.find('}', begin) - begin));
}

// The message of the conversion's refusal, or "no error".
std::string RefusalOf(const std::string& rtf, const PictureDecoder& decode) {
  try {
    EncodedPicturesToBitmaps(rtf, decode, BitmapLayout::WineReading);
    return "no error";
  } catch (const ERtfPictureError& error) {
    return error.what();
  }
}

TEST(RtfPictures, PngBecomesWineBitmapOverWhite) {
  const std::string before = "{\\rtf1\\ansi\\ansicpg1250 Caf\\'e9 \\{\\pict\\} {\\b bold}\\par\r\n";
  const std::string pictureStart =
      "{\\pict{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv Image}}{\\sp{\\sn posv}{\\sv 1}}}"
      "\\picw3307\\pich3307\\picwgoal1875\\pichgoal1875\\";
  const std::string after = "\\~ after\\par\r\n}";
  const std::string rtf = before + pictureStart + "pngblip\r\n" + PngHex(0) + "\r\n}" + after;

  const std::string out = EncodedPicturesToBitmaps(rtf, FakeDecode, BitmapLayout::WineReading);

  const std::string expectedStart = before + pictureStart + "dibitmap0\r\n";
  ASSERT_EQ(out.substr(0, expectedStart.size()), expectedStart);
  ASSERT_EQ(out.substr(out.size() - after.size() - 1), "}" + after);
  const std::vector<unsigned char> bitmap = BitmapAt(out, 0);
  const uint32_t stride = 8;  // two 3-byte pixels padded to four-byte rows
  ASSERT_EQ(bitmap.size(), 40u + 4u + stride * 2);
  EXPECT_EQ(Le(bitmap, 0, 4), 40u);          // header size
  EXPECT_EQ(Le(bitmap, 4, 4), 2u);           // width
  EXPECT_EQ(Le(bitmap, 8, 4), 2u);           // height, positive: bottom-up
  EXPECT_EQ(Le(bitmap, 12, 2), 1u);          // planes
  EXPECT_EQ(Le(bitmap, 14, 2), 24u);         // bits per pixel
  EXPECT_EQ(Le(bitmap, 16, 4), 0u);          // BI_RGB
  EXPECT_EQ(Le(bitmap, 20, 4), stride * 2);  // image size
  EXPECT_EQ(Le(bitmap, 32, 4), 0u);          // no colour table
  EXPECT_EQ(Le(bitmap, 40, 4), 0u);          // the four bytes that Wine skips
  const std::vector<unsigned char> rows(bitmap.begin() + 44, bitmap.end());
  const std::vector<unsigned char> expected = {
      // bottom row first: red at half opacity over white, then opaque white
      127, 127, 255, 255, 255, 255, 0, 0,
      // top row: opaque blue, then transparent, which shows the white background
      255, 0, 0, 255, 255, 255, 0, 0};
  EXPECT_EQ(rows, expected);
}

// Windows 7's reading: the same bitmap with its rows right after the header (the independent decoding of this
// form is tests/host/gui_rtf_bitmap_test.py's).
TEST(RtfPictures, StandardLayoutStartsTheRowsRightAfterTheHeader) {
  const std::string out =
      EncodedPicturesToBitmaps("{\\pict\\pngblip " + PngHex(0) + "}", FakeDecode, BitmapLayout::Standard);
  const std::vector<unsigned char> bitmap = BitmapAt(out, 0);
  ASSERT_EQ(bitmap.size(), 40u + 8u * 2);
  EXPECT_EQ(Le(bitmap, 0, 4), 40u);
  EXPECT_EQ(Le(bitmap, 32, 4), 0u);  // no colour table
  const std::vector<unsigned char> rows(bitmap.begin() + 40, bitmap.end());
  EXPECT_EQ(rows, (std::vector<unsigned char>{127, 127, 255, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}));
}

TEST(RtfPictures, OnlyEncodedPicturesChange) {
  struct Case {
    const char* name;
    std::string rtf;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"text without pictures", "{\\rtf1 plain {\\b text}\\par}", "{\\rtf1 plain {\\b text}\\par}"},
      {"metafile and device-independent bitmap kept",
       "{\\rtf1{\\pict\\wmetafile8\\picw10\\pich10 0100}{\\pict\\dibitmap0 2800}}",
       "{\\rtf1{\\pict\\wmetafile8\\picw10\\pich10 0100}{\\pict\\dibitmap0 2800}}"},
      {"binary data kept", "{\\rtf1{\\pict\\pngblip\\bin4 PNG\x01}}", "{\\rtf1{\\pict\\pngblip\\bin4 PNG\x01}}"},
      {"escaped brace and \\'7b are text", "{\\rtf1 \\{\\pict\\pngblip 00\\} \\'7b\\pict}",
       "{\\rtf1 \\{\\pict\\pngblip 00\\} \\'7b\\pict}"},
      {"a word that starts with pict", "{\\rtf1{\\pictx\\pngblip 00}}", "{\\rtf1{\\pictx\\pngblip 00}}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EncodedPicturesToBitmaps(c.rtf, FakeDecode, BitmapLayout::WineReading), c.expected) << c.name;
}

// A JPEG picture is converted as a PNG one: the decoder tells the formats apart by their bytes.
TEST(RtfPictures, EveryPictureInOrderWhereverItIs) {
  const std::string rtf = "{\\rtf1{\\*\\shppict{\\pict\\pngblip " + PngHex(1) +
                          "}}{\\nonshppict{\\pict\\wmetafile8 01}}"
                          "x{\\pict\\picwgoal30\\jpegblip\n" +
                          PngHex(0) + "}y}";

  const std::string out = EncodedPicturesToBitmaps(rtf, FakeDecode, BitmapLayout::WineReading);

  EXPECT_EQ(Le(BitmapAt(out, 0), 4, 4), 1u);
  EXPECT_EQ(Le(BitmapAt(out, 1), 4, 4), 2u);
  const std::vector<unsigned char> first = BitmapAt(out, 0);
  EXPECT_EQ(std::vector<unsigned char>(first.begin() + 44, first.end()), (std::vector<unsigned char>{0, 255, 0, 0}));
  EXPECT_NE(out.find("{\\nonshppict{\\pict\\wmetafile8 01}}x{\\pict\\picwgoal30\\dibitmap0\n"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 3), "}y}");
}

TEST(RtfPictures, DamagedPicturesAreRefused) {
  struct Case {
    const char* name;
    std::string rtf;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no hex digit", "{\\pict\\pngblip 504e47zz}",
       "Damaged picture in the rich text: its data holds a character that is no hex digit"},
      {"odd digit count", "{\\pict\\pngblip 504e4700 5}",
       "Damaged picture in the rich text: its data has an odd number of hex digits"},
      {"group without end", "{\\rtf1{\\pict\\pngblip 504e4700",
       "Damaged picture in the rich text: its group does not end"},
      {"word after data", "{\\pict\\pngblip 504e4700\\picw5}",
       "Damaged picture in the rich text: its data is not the last part of its group"},
      {"group after data", "{\\pict\\pngblip 504e4700{\\*\\x}}",
       "Damaged picture in the rich text: its data is not the last part of its group"},
  };
  for (const Case& c : cases) EXPECT_EQ(RefusalOf(c.rtf, FakeDecode), c.message) << c.name;
}

TEST(RtfPictures, DecodedPicturesOutsideABitmapsRangeAreRefused) {
  struct Case {
    const char* name;
    DecodedPicture picture;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"pixels short of the size",
       {2, 2, std::vector<unsigned char>(12)},
       "Damaged picture in the rich text: its pixels do not match its size of 2 x 2"},
      {"no pixels at all", {0, 0, {}}, "Damaged picture in the rich text: its pixels do not match its size of 0 x 0"},
      // 2^31 x 2^31 would need 2^64 bytes of pixels, which a careless size check wraps round to none.
      {"2^31 x 2^31: the pixel count wraps",
       {1u << 31, 1u << 31, {}},
       "Picture of 2147483648 x 2147483648 pixels too large for a bitmap"},
      {"rows of more bytes than an image size holds",
       {40000, 20000, {}},
       "Picture of 40000 x 20000 pixels too large for a bitmap"},
  };
  for (const Case& c : cases) {
    const auto decode = [&](const std::vector<unsigned char>&) { return c.picture; };
    EXPECT_EQ(RefusalOf("{\\pict\\pngblip 00}", decode), c.message) << c.name;
  }
}

TEST(RtfPictures, DecoderFailurePassesThrough) {
  EXPECT_THROW(EncodedPicturesToBitmaps("{\\pict\\pngblip 0102}", FakeDecode, BitmapLayout::Standard), Exception);
}

}  // namespace
