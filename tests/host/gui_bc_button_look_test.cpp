// The gradient button's look: its face in each state and the blur of its caption's shadow.
#include "gui/bc_button_look.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

// Pixels lie row by row from the top; x and y must be inside the face, as nothing checks them.
std::uint32_t Pixel(const std::vector<std::uint32_t>& face, int width, int x, int y) {
  return face[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

// Halves go up: 30 rows give 10.5 and so 11, 10 rows give 3.5 and so 4. A single row gives 0.35,
// which leaves no upper band.
TEST(BCButtonLook, UpperBandIs35PercentToTheNearestRow) {
  const struct {
    int height;
    int split;
  } cases[] = {{100, 35}, {30, 11}, {10, 4}, {1, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(BCButtonBandSplit(c.height), c.split) << c.height;
}

// The 423 x 100 design button, along its middle column: border, light line, flat band, gradient.
TEST(BCButtonLook, FaceOfEachState) {
  const struct {
    BCButtonState state;
    // Normal: 0x68 is 104, and 104 + (255 - 104) * 100 / 255 is about 163, or 0xA3. The pressed
    // face blends towards black instead: 92 * 155 / 255 is about 56, or 0x38.
    std::uint32_t lightOverUpper;  // the light at 100/255 over the flat band
    std::uint32_t upper;
    std::uint32_t lowerTop;
    std::uint32_t nearBottom;  // row 97, 62 of 64 steps down the gradient
  } cases[] = {
      {BCButtonState::Normal, 0xA3A3A3, 0x686868, 0x676767, 0x484848},
      {BCButtonState::MouseOver, 0xACACAC, 0x767676, 0x757575, 0x525252},
      {BCButtonState::Pressed, 0x383838, 0x5C5C5C, 0x5B5B5B, 0x3F3F3F},
  };
  const int width = 423;
  const int height = 100;
  const int middle = width / 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    const auto face = BCButtonFace(width, height, c.state);
    // One point on each edge and a corner, so a border missing on one side is noticed.
    for (auto [x, y] : {std::pair{0, 0}, {middle, 0}, {width - 1, 50}, {middle, height - 1}})
      EXPECT_EQ(Pixel(face, width, x, y), kBCButtonBorder);
    EXPECT_EQ(Pixel(face, width, middle, 1), c.lightOverUpper);
    // The light line runs down the left side too, not only along the top.
    EXPECT_EQ(Pixel(face, width, 1, 20), c.lightOverUpper);
    EXPECT_EQ(Pixel(face, width, middle, 2), c.upper);
    // Row 34 is the last of the upper band, since 100 rows split at 35.
    EXPECT_EQ(Pixel(face, width, middle, 34), c.upper);
    EXPECT_EQ(Pixel(face, width, middle, 35), c.lowerTop);
    EXPECT_EQ(Pixel(face, width, middle, 97), c.nearBottom);
  }
}

TEST(BCButtonLook, GradientFallsRowByRow) {
  const int width = 20;
  const int height = 100;
  const auto face = BCButtonFace(width, height, BCButtonState::Normal);
  // Starts at 36 to compare with row 35, the gradient's first, and ends at row 97, before the
  // bottom lines. Equal neighbours pass, because rounding to 8 bits can repeat a value.
  for (int y = 36; y < height - 2; ++y)
    EXPECT_LE(Pixel(face, width, 10, y), Pixel(face, width, 10, y - 1)) << "row " << y;
}

TEST(BCButtonLook, ShadowBlurSpreadsAPointOverTheRadiusOnly) {
  const int size = 11;
  std::vector<std::uint8_t> point(size * size, 0);
  // The centre of an 11 x 11 area leaves five pixels on each side, so the spread of two never
  // meets an edge.
  point[5 * size + 5] = 255;
  const auto blurred = BlurCoverage(point, size, size, kBCButtonShadowRadius);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool inside = std::abs(x - 5) <= 2 && std::abs(y - 5) <= 2;
      EXPECT_EQ(blurred[y * size + x] > 0, inside) << x << "," << y;
    }
  EXPECT_LT(blurred[5 * size + 5], 255);
  // Up to 25 lit pixels are each rounded, so the sum may drift a little from 255.
  EXPECT_NEAR(std::accumulate(blurred.begin(), blurred.end(), 0), 255, 12) << "the blur keeps the coverage";
}

// The edge pixels must stay at 255 as well, which fails if the blur counts the outside as empty.
TEST(BCButtonLook, ShadowBlurKeepsAFullAreaFull) {
  const std::vector<std::uint8_t> full(8 * 6, 255);
  EXPECT_EQ(BlurCoverage(full, 8, 6, kBCButtonShadowRadius), full);
}

}  // namespace
