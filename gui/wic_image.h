// Encoded pictures (JPEG, PNG) decoded with the Windows Imaging Component into 32-bpp premultiplied BGRA pixels,
// ready for AlphaBlend or BitBlt. COM must be initialised on the calling thread.
#pragma once

#include "base/rcdata.h"
#include "gui/gdi.h"

#include <windows.h>

#include <vector>

struct Picture {
  UINT width = 0;
  UINT height = 0;
  std::vector<BYTE> pixels;  // rows top-down, 4 bytes a pixel, premultiplied alpha
};

// At its own size.
Picture DecodePicture(ByteView encoded);
// Scaled to the given size with high-quality cubic interpolation, aspect ratio not kept.
Picture DecodePicture(ByteView encoded, UINT width, UINT height);

// A top-down 32-bpp DIB section holding the pixels.
BitmapHandle PictureBitmap(const Picture& picture);
