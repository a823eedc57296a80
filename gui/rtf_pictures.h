// The about document's PNG and JPEG pictures rewritten as bitmaps for a rich edit control that cannot draw them.
//
// Windows' rich edit draws PNG and JPEG pictures from Windows 8 on. Windows 7's (RichEdit 4.1) does not; it draws
// device-independent bitmaps (\dibitmap0), whose data the RTF format defines as a BITMAPINFO (the header, then
// the colour table that the header declares, none for 24 bits a pixel) followed by the pixel rows. Wine's rich
// edit (Wine 8) draws neither PNG nor JPEG pictures nor metafiles (a JPEG picture it leaves out altogether); it
// draws device-independent bitmaps too, but reads their pixels four bytes late: after the header and one
// colour-table entry more than the header declares. Each reading gets its own layout of the same 24-bit
// bottom-up bitmap, so that each control shows every pixel where it belongs.
#pragma once

#include "base/errors.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A picture whose RTF form does not hold what it claims: a damaged group or hex data, a decoded picture whose
// pixels do not match its size.
class ERtfPictureError : public Exception {
  using Exception::Exception;
};

// A decoded picture: rows top-down, four bytes a pixel in the order blue, green, red, alpha, the colours
// premultiplied by alpha.
struct DecodedPicture {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> pixels;
};

// Decodes a PNG or JPEG file's bytes.
using PictureDecoder = std::function<DecodedPicture(const std::vector<unsigned char>& encoded)>;

// Where a bitmap's pixel rows start.
enum class BitmapLayout {
  // Right after the header, as the RTF format and the bitmap format define it (Windows 7's rich edit).
  Standard,
  // Four bytes after the header, where Wine's rich edit reads them.
  WineReading,
};

// Rewrites every \pngblip and \jpegblip picture of the RTF text as such a bitmap, composed over the view's white
// background. The picture's other control words (its sizes in hundredths of a millimetre, its display size in
// twips, its property group) and all text outside the pictures stay byte for byte.
std::string EncodedPicturesToBitmaps(std::string_view rtf, const PictureDecoder& decode, BitmapLayout layout);
