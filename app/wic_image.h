// Encoded pictures (JPEG, PNG) decoded with the Windows Imaging Component into 32-bpp premultiplied BGRA pixels,
// ready for AlphaBlend or BitBlt. COM must be initialised on the calling thread.
#pragma once

#include "app/gdi.h"

#include <windows.h>

#include <cstddef>
#include <vector>

struct ByteView {
  const BYTE* data;
  size_t size;
};

// The bytes of one of the executable's numbered RCDATA resources, read in place; they live as long as the
// program. Fails when the resource is missing.
ByteView RcDataResource(int id);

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
Bitmap PictureBitmap(const Picture& picture);
