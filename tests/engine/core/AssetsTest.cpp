/*
 * Checks that a Texture calls its paint function on the first read and keeps the result for later
 * ones.
 */
#include <gtest/gtest.h>

#include "engine/core/Assets.h"

namespace engine {
namespace {

TEST(Textures, APictureDrawnInCodeIsDrawnOnceWhenFirstRead) {
  int drawn = 0;
  Texture t;
  t.width = 2;
  t.height = 1;
  t.paint = [&] {
    ++drawn;
    // Four bytes per pixel in the order red, green, blue, alpha, so the pixel at x = 1 is the
    // second group and its alpha is 128 / 255.
    return std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128};
  };
  EXPECT_EQ(drawn, 0);
  Color right = t.ColorAt(1, 0);
  EXPECT_FLOAT_EQ(right.b, 1.0f);
  EXPECT_NEAR(right.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(t.pixels().size(), 8u);
  EXPECT_EQ(t.ColorAt(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(drawn, 1);
}

}  // namespace
}  // namespace engine
