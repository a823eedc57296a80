/*
 * Computes the button's pixels without touching a window or device context. BCButtonFace picks
 * each row's band colour, then overrides the two outermost rings of pixels, with Mix doing both
 * the gradient and the light line. BlurCoverage is independent of the face and works on a
 * single-channel mask in two passes, rows and then columns.
 */
#include "gui/bc_button_look.h"

#include <algorithm>
#include <cmath>

namespace {

int Channel(std::uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

// Needs a positive denominator and a numerator from 0 to it, which keeps channels in range. From
// 103 to 71 at 1/3: (-64 - 3) / 6 is -11, giving 92.
std::uint32_t Mix(std::uint32_t from, std::uint32_t to, int numerator, int denominator) {
  std::uint32_t result = 0;
  for (int shift : {16, 8, 0}) {
    const int a = Channel(from, shift);
    const int b = Channel(to, shift);
    // Rounded to the nearest value, also when the channel falls.
    const int mixed = a + ((b - a) * 2 * numerator + (b >= a ? denominator : -denominator)) / (2 * denominator);
    result |= static_cast<std::uint32_t>(mixed) << shift;
  }
  return result;
}

}  // namespace

// Adding 50 rounds to nearest: height 30 gives 1100 / 100, row 11.
int BCButtonBandSplit(int height) { return (kBCButtonUpperBandPercent * height + 50) / 100; }

std::vector<std::uint32_t> BCButtonFace(int width, int height, BCButtonState state) {
  // The table's rows must stay in the order of the enum.
  const BCButtonColours& colours = kBCButtonColours[static_cast<int>(state)];
  const int split = BCButtonBandSplit(height);
  std::vector<std::uint32_t> face(static_cast<size_t>(width) * static_cast<size_t>(height));
  // Counts steps, not rows, so the last row lands exactly on lowerBandBottom; the minimum of 1
  // avoids dividing by zero on very low buttons.
  const int lowerSpan = std::max(1, height - 1 - split);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t band =
        y < split ? colours.upperBand : Mix(colours.lowerBandTop, colours.lowerBandBottom, y - split, lowerSpan);
    for (int x = 0; x < width; ++x) {
      // Distance to the nearest edge: 0 is the border, 1 the light line.
      const int ring = std::min({x, y, width - 1 - x, height - 1 - y});
      std::uint32_t pixel = band;
      if (ring == 0) pixel = kBCButtonBorder;
      else if (ring == 1) pixel = Mix(band, colours.light, kBCButtonLightOpacity, 255);
      face[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = pixel;
    }
  }
  return face;
}

std::vector<std::uint8_t> BlurCoverage(const std::vector<std::uint8_t>& coverage, int width, int height, int radius) {
  // Sigma of half the radius puts the kernel's tail at two standard deviations.
  const double sigma = std::max(0.5, radius / 2.0);
  std::vector<double> kernel(static_cast<size_t>(2 * radius + 1));
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) {
    const double weight = std::exp(-i * i / (2 * sigma * sigma));
    kernel[static_cast<size_t>(i + radius)] = weight;
    sum += weight;
  }
  // Weights summing to 1 leave evenly covered areas unchanged.
  for (double& weight : kernel) weight /= sum;

  auto at = [width](int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  };
  // Kept as doubles so that rounding happens once, after the second pass.
  std::vector<double> across(coverage.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double value = 0;
      for (int i = -radius; i <= radius; ++i)
        value += kernel[static_cast<size_t>(i + radius)] * coverage[at(std::clamp(x + i, 0, width - 1), y)];
      across[at(x, y)] = value;
    }
  std::vector<std::uint8_t> blurred(coverage.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double value = 0;
      for (int i = -radius; i <= radius; ++i)
        value += kernel[static_cast<size_t>(i + radius)] * across[at(x, std::clamp(y + i, 0, height - 1))];
      // Floating-point error could lift full coverage slightly above 255, hence the cap.
      blurred[at(x, y)] = static_cast<std::uint8_t>(std::lround(std::min(255.0, value)));
    }
  return blurred;
}
