// Text and saved images by pixel: glyphs drawn transparently and clipped at
// every viewport edge; GetImage and PutImage round trips, partly off the page
// and through a clipping viewport, and the image size rule.
#include <gtest/gtest.h>

#include <random>

#include "page_probe.h"
#include "platform/cp866.h"
#include "platform/font8x8.h"
#include "platform/graph.h"

namespace grani {
namespace {

using testing::CountNot;
using testing::PixelAt;
using testing::PixelsOf;

// Draws text and saved images on a fresh Graph and compares the page with pixels worked out in the
// test itself: glyph bits from the font table, or a copy of the page taken before the call.
// GlyphBit supplies the expected text pixels, the top bit of a font row being the leftmost column.
// Scribble fills the page with repeatable noise, so that a shifted or skipped pixel shows.
// Coordinates given to the drawing calls count from the viewport's corner, those given to PixelAt
// from the page's.
bool GlyphBit(uint8_t code, int col, int row) { return kFont8x8[code][row] & (0x80 >> col); }

TEST(RasterText, OnlySetGlyphPixelsAreDrawnInTheCurrentColour) {
  Graph g;
  g.InitGraph();
  g.SetFillStyle(SolidFill, 2);
  // A background other than 0 shows up unset glyph pixels that get painted black.
  g.Bar(0, 0, 100, 20);
  g.SetColor(4);
  const auto text = "Aж1"_cp;
  g.OutTextXY(10, 5, text);
  for (int i = 0; i < 3; ++i)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        ASSERT_EQ(PixelAt(g, 10 + 8 * i + col, 5 + row), GlyphBit(uint8_t(text.view()[i]), col, row) ? 4 : 2)
            << "char " << i << " col " << col << " row " << row;
  // Bar includes both corners, hence 101 by 21; the text covers x 10 to 33 and y 5 to 12, wholly
  // inside it.
  EXPECT_EQ(PixelsOf(g, 4).size() + PixelsOf(g, 2).size(), 101u * 21u);  // nothing else changed
}

TEST(RasterText, ClippedAtEachViewportEdgeAndThePage) {
  // Rows: text hanging over the left, right, top and bottom viewport edges,
  // over the page's left and right edges (clip off), and entirely outside.
  struct Case {
    bool clip;
    // Counted from the viewport corner at 100,100. With x = -13 the text starts at page x 87, so
    // 13 of its 40 columns are cut; with y = 35 it starts at row 135 and only rows up to 139
    // remain.
    int x, y;
  } cases[] = {{true, -13, 10}, {true, 95, 10}, {true, 3, -5}, {true, 3, 35}, {false, -205, 0},
               {false, 520, 0}, {false, -109, -100}, {true, 200, 10}, {true, -40, 10}};
  const auto text = "█Ж█я█"_cp;  // full blocks show every cut exactly
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.clip << " " << c.x << "," << c.y);
    Graph g;
    g.InitGraph();
    g.SetViewPort(100, 100, 199, 139, c.clip);
    g.SetColor(6);
    g.OutTextXY(c.x, c.y, text);
    const int left = c.clip ? 100 : 0, right = c.clip ? 199 : 639, top = c.clip ? 100 : 0, bottom = c.clip ? 139 : 479;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const int tx = x - (100 + c.x), ty = y - (100 + c.y);
        // The range checks on tx and ty must come before GlyphBit, since tx / 8 indexes the five
        // characters.
        const bool on = tx >= 0 && tx < 40 && ty >= 0 && ty < 8 && x >= left && x <= right && y >= top &&
                        y <= bottom && GlyphBit(uint8_t(text.view()[tx / 8]), tx % 8, ty);
        ASSERT_EQ(PixelAt(g, x, y), on ? 6 : 0) << x << "," << y;
      }
  }
}

TEST(RasterImage, ImageSizeIsThatOfAPlanarImage) {
  // Both ends count, so 0 to 200 is 201 pixels, and each of the four planes rounds a row up to
  // whole bytes: 201 / 8 gives 26. Likewise 8 pixels take one byte per plane and 9 take two.
  EXPECT_EQ(Graph::ImageSize(0, 0, 200, 200), 6u + 4u * 26u * 201u);
  EXPECT_EQ(Graph::ImageSize(0, 0, 7, 0), 6u + 4u);
  EXPECT_EQ(Graph::ImageSize(0, 0, 8, 0), 6u + 8u);
  EXPECT_EQ(Graph::ImageSize(10, 120, 258, 140), 6u + 4u * 32u * 21u);
  EXPECT_EQ(Graph::ImageSize(5, 5, 5, 5), 10u);
}

// The same seed gives the same page everywhere. Set the graphics mode first, because Height()
// decides how many rows are filled.
void Scribble(Graph& g, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int y = 0; y < g.Height(); ++y)
    for (int x = 0; x < 640; ++x) g.PutPixel(x, y, int(rng() % 16));
}

TEST(RasterImage, GetAndPutRestoreEveryPixelAlsoPartlyOffThePage) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> corner(-100, 700), size(1, 150);
  for (int round = 0; round < 200; ++round) {
    Graph g;
    g.SetGraphMode(VGAMed);
    Scribble(g, uint32_t(round));
    std::vector<uint8_t> before(g.PagePixels(0), g.PagePixels(0) + 640 * 350);
    // Halving puts y1 between -50 and 350. Sizes start at 1 and both ends count, so an image is 2
    // to 151 pixels each way, and some lie wholly off the page.
    const int x1 = corner(rng), y1 = corner(rng) / 2, x2 = x1 + size(rng), y2 = y1 + size(rng);
    Picture img;
    g.GetImage(x1, y1, x2, y2, img);
    ASSERT_EQ(img.width, x2 - x1 + 1);
    ASSERT_EQ(img.height, y2 - y1 + 1);
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        const bool onPage = x >= 0 && x < 640 && y >= 0 && y < 350;
        ASSERT_EQ(img.pixels[size_t(y - y1) * img.width + size_t(x - x1)], onPage ? before[y * 640 + x] : 0);
      }
    g.ClearDevice();
    g.PutImage(x1, y1, img, NormalPut);
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) {
        const bool inRect = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        ASSERT_EQ(PixelAt(g, x, y), inRect ? before[y * 640 + x] : 0) << "round " << round << " " << x << "," << y;
      }
    ASSERT_TRUE(testing::RowsBelowPageClear(g, 0));
    ASSERT_EQ(CountNot(g, 0, 1), 0);
  }
}

TEST(RasterImage, ViewportMovesBothAndClipsThePut) {
  Graph g;
  g.InitGraph();
  Scribble(g, 99);
  g.SetViewPort(100, 100, 149, 149, true);
  Picture img;
  g.GetImage(-10, -10, 9, 9, img);  // GetImage reads past the viewport
  // Must be compared before ClearDevice wipes the source pixel.
  EXPECT_EQ(img.pixels[0], PixelAt(g, 90, 90));
  // With the viewport opened to the full page, the clear covers everything whether or not
  // ClearDevice heeds the viewport.
  g.SetViewPort(0, 0, 639, 479, true);
  g.ClearDevice();
  g.SetViewPort(100, 100, 149, 149, true);
  g.PutImage(-10, -10, img, NormalPut);  // only the part inside the viewport lands
  // The 20 by 20 image would cover 90 to 109 on both axes; the viewport starts at 100, so only 100
  // to 109 may change.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (x < 100 || y < 100 || x > 109 || y > 109) {
        ASSERT_EQ(PixelAt(g, x, y), 0);
      }
  EXPECT_EQ(PixelAt(g, 100, 100), img.pixels[10 * 20 + 10]);
}

TEST(RasterImage, PutModesCombineWithThePage) {
  // Rows: mode, page pixel, image pixel, result.
  const int cases[][4] = {{NormalPut, 5, 3, 3}, {XorPut, 5, 3, 6}, {OrPut, 5, 3, 7},
                          {AndPut, 5, 3, 1},    {NotPut, 5, 3, 12}};
  // In bits, 5 is 0101 and 3 is 0011. NotPut ignores the page and inverts the image within four
  // bits: 1100, or 12.
  for (const auto& c : cases) {
    Graph g;
    g.InitGraph();
    g.PutPixel(0, 0, c[1]);
    Picture img{1, 1, {uint8_t(c[2])}};
    g.PutImage(0, 0, img, c[0]);
    EXPECT_EQ(PixelAt(g, 0, 0), c[3]) << "mode " << c[0];
  }
}

// Every mode over a whole rectangle cut by the page's left and bottom edges,
// against the mode applied pixel by pixel.
TEST(RasterImage, PutModesOverAClippedRectangle) {
  std::mt19937 rng(8);
  Picture img{70, 40, std::vector<uint8_t>(70 * 40)};
  for (uint8_t& p : img.pixels) p = uint8_t(rng() % 16);
  // Image columns 5 to 69 land on x 0 to 64, and rows 0 to 19 on y 330 to 349; the rest falls off
  // the page.
  const int left = -5, top = 330;
  for (const int mode : {NormalPut, XorPut, OrPut, AndPut, NotPut}) {
    Graph g;
    g.SetGraphMode(VGAMed);
    Scribble(g, 21);
    std::vector<uint8_t> before(g.PagePixels(0), g.PagePixels(0) + 640 * 350);
    g.PutImage(left, top, img, mode);
    for (int y = 0; y < 350; ++y)
      for (int x = 0; x < 640; ++x) {
        const uint8_t was = before[y * 640 + x];
        uint8_t want = was;
        if (x >= left && x < left + img.width && y >= top && y < top + img.height) {
          const uint8_t in = img.pixels[size_t(y - top) * img.width + size_t(x - left)];
          // The mask is needed because ~ also sets the bits above the four of a colour.
          want = mode == XorPut ? was ^ in : mode == OrPut ? was | in : mode == AndPut ? was & in
               : mode == NotPut ? uint8_t(~in & 15) : in;
        }
        ASSERT_EQ(PixelAt(g, x, y), want) << "mode " << mode << " at " << x << "," << y;
      }
    ASSERT_TRUE(testing::RowsBelowPageClear(g, 0));
  }
}

TEST(RasterImage, MalformedImagesAreNotPut) {
  Graph g;
  g.InitGraph();
  g.PutImage(0, 0, Picture{10, 10, std::vector<uint8_t>(50, 7)}, NormalPut);  // fewer pixels than its size
  // A count check alone would let this through: -3 * 10 is -30, and zero pixels are no fewer than
  // that.
  g.PutImage(0, 0, Picture{-3, 10, {}}, NormalPut);
  EXPECT_EQ(CountNot(g, 0), 0);
  Picture img;
  g.GetImage(-40000, 0, 40000, 0, img);  // wider than an image can be
  EXPECT_EQ(img.width, 0);
  EXPECT_TRUE(img.pixels.empty());
}

}  // namespace
}  // namespace grani
