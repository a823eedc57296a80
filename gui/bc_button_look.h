// The look of the gradient button, as plain values: the colour table of its three states, its face (bands,
// border, inner light line) as pixels, and the blur of its caption's shadow. Drawing it on a window is the
// button's own business.
#pragma once

#include <cstdint>
#include <vector>

enum class BCButtonState { Normal, MouseOver, Pressed };

// 0xRRGGBB; every colour of the button is a grey.
struct BCButtonColours {
  std::uint32_t upperBand;
  std::uint32_t lowerBandTop;
  std::uint32_t lowerBandBottom;
  std::uint32_t light;
};

inline constexpr BCButtonColours kBCButtonColours[] = {
    {0x686868, 0x676767, 0x474747, 0xFFFFFF},  // Normal
    {0x767676, 0x757575, 0x515151, 0xFFFFFF},  // MouseOver
    {0x5C5C5C, 0x5B5B5B, 0x3E3E3E, 0x000000},  // Pressed
};
inline constexpr std::uint32_t kBCButtonBorder = 0x181818;
inline constexpr int kBCButtonLightOpacity = 100;  // of 255
inline constexpr int kBCButtonUpperBandPercent = 35;
inline constexpr int kBCButtonShadowRadius = 2;
inline constexpr int kBCButtonShadowOffset = 1;  // right and down

// The first row of the lower band: 35 % of the height, to the nearest whole row.
int BCButtonBandSplit(int height);

// The face, rows top-down, 0xRRGGBB a pixel: the flat upper band, the vertical gradient of the lower band from
// its top edge to the bottom edge, the border on the outermost pixels and the light line just inside it, blended
// over the bands at its opacity.
std::vector<std::uint32_t> BCButtonFace(int width, int height, BCButtonState state);

// A coverage mask (0 to 255 a pixel) blurred with a Gaussian of the given radius, separably, edges clamped.
std::vector<std::uint8_t> BlurCoverage(const std::vector<std::uint8_t>& coverage, int width, int height, int radius);
