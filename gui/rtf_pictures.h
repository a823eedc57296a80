// The about document's PNG and JPEG pictures rewritten as bitmaps for a rich edit control that cannot draw them.
//
// Wine's rich edit (Wine 8) draws neither PNG nor JPEG pictures nor metafiles of an RTF stream (a JPEG picture it
// leaves out altogether); it draws only device-independent bitmaps (\dibitmap0), and it reads their pixels four
// bytes late: after the header and one colour-table entry more than the header declares. The bitmaps made here
// follow that reading: a 24-bit bottom-up bitmap whose rows start four bytes after its header, so that Wine shows
// every pixel where it belongs. Windows' own rich edit draws the stored pictures and never needs this form.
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

// Rewrites every \pngblip and \jpegblip picture of the RTF text as such a bitmap, composed over the view's white
// background. The picture's other control words (its sizes in hundredths of a millimetre, its display size in
// twips, its property group) and all text outside the pictures stay byte for byte.
std::string EncodedPicturesToBitmaps(std::string_view rtf, const PictureDecoder& decode);
