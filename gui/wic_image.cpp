/*
 * Turns encoded picture bytes into pixels through a chain of WIC objects, and pixels into a GDI
 * bitmap. Both DecodePicture overloads run the same chain; the one with a size inserts a scaler
 * before the format conversion. A failing step throws through Check, and the ComPtr owners release
 * what was made so far. PictureBitmap relies on the pixel layout that Decode produces.
 */
#include "gui/wic_image.h"

#include "base/errors.h"
#include "base/handles.h"
#include "gui/messages.h"

#include <wincodec.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// Windows 10's high-quality cubic mode; the MinGW headers name only the older modes.
constexpr auto kHighQualityCubic = static_cast<WICBitmapInterpolationMode>(4);

// The step's wording and the HRESULT as an unsigned number both go into the error, which tells the
// calls of Decode apart.
void Check(HRESULT result, const char* step) {
  if (SUCCEEDED(result)) return;
  throw Exception(gui_messages::PictureNotDecoded(step, static_cast<std::uint32_t>(result)));
}

struct Size {
  UINT width;
  UINT height;
};

Picture Decode(ByteView encoded, std::optional<Size> scaled) {
  ComPtr<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.put())),
        "creating the imaging factory");
  ComPtr<IWICStream> stream;
  // The stream refers to the caller's bytes without copying them, so they must stay valid until
  // CopyPixels has run.
  Check(factory->CreateStream(stream.put()), "creating a stream");
  // WIC only reads the memory; its signature lacks the const.
  Check(stream->InitializeFromMemory(const_cast<BYTE*>(encoded.data), static_cast<DWORD>(encoded.size)),
        "opening the data");
  ComPtr<IWICBitmapDecoder> decoder;
  Check(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put()),
        "recognising the format");
  ComPtr<IWICBitmapFrameDecode> frame;
  // Only the first frame is read; further frames of a multi-frame file are ignored.
  Check(decoder->GetFrame(0, frame.put()), "reading the frame");

  // A borrowed pointer to the chain's last link, the frame or the scaler; their ComPtrs keep both
  // alive to the end of the function.
  IWICBitmapSource* source = frame.get();
  ComPtr<IWICBitmapScaler> scaler;
  if (scaled) {
    Check(factory->CreateBitmapScaler(scaler.put()), "creating a scaler");
    // Windows before 10 lacks the cubic mode; Fant's averaging is its best smoothing there.
    HRESULT result = scaler->Initialize(source, scaled->width, scaled->height, kHighQualityCubic);
    if (FAILED(result))
      result = scaler->Initialize(source, scaled->width, scaled->height, WICBitmapInterpolationModeFant);
    Check(result, "scaling");
    source = scaler.get();
  }
  ComPtr<IWICFormatConverter> converter;
  Check(factory->CreateFormatConverter(converter.put()), "creating a converter");
  Check(converter->Initialize(source, GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                              WICBitmapPaletteTypeCustom),
        "converting the pixels");

  Picture picture;
  Check(converter->GetSize(&picture.width, &picture.height), "sizing");
  // Four-byte pixels need no row padding: a width of 100 gives 400 bytes a row.
  const UINT stride = picture.width * 4;
  picture.pixels.resize(static_cast<size_t>(stride) * picture.height);
  Check(converter->CopyPixels(nullptr, stride, static_cast<UINT>(picture.pixels.size()), picture.pixels.data()),
        "copying the pixels");
  return picture;
}

}  // namespace

Picture DecodePicture(ByteView encoded) { return Decode(encoded, std::nullopt); }

Picture DecodePicture(ByteView encoded, UINT width, UINT height) { return Decode(encoded, Size{width, height}); }

BitmapHandle PictureBitmap(const Picture& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(picture.width);
  info.bmiHeader.biHeight = -static_cast<LONG>(picture.height);  // negative: rows top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  BitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) throw Exception(gui_messages::BitmapNotCreated(picture.width, picture.height));
  // One copy suffices because both sides hold top-down rows of four-byte pixels without padding.
  // The section owns the memory behind bits.
  std::memcpy(bits, picture.pixels.data(), picture.pixels.size());
  GdiFlush();
  return bitmap;
}
