// Graph: the graphics library of the old PC, in the shape the programs call it
// (InitGraph, SetViewPort, Bar, Line, FillPoly, OutTextXY, GetImage, ...).
// Pixels are colour numbers 0..15, one byte each, per page; drawing goes to
// the active page, the display shows the visual page. Coordinates of the
// drawing calls are relative to the viewport and clipped to it when its
// clipping is on, and always to the page.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/picture.h"
#include "platform/raster.h"

namespace grani {

// Told of what the display must follow: a change of mode (picture size, page
// count, graphics closed), after the new state is set, and SetVisualPage.
class DisplayListener {
 public:
  virtual void ModeChanged() = 0;
  virtual void VisualPageSet() = 0;

 protected:
  ~DisplayListener() = default;
};

struct Point {
  int16_t x;
  int16_t y;
};

// Graphics modes of the VGA adapter. Detection picks VGAHi; the mode one below
// it, VGAMed, has two display pages.
enum GraphModeNumber : int16_t {
  VGALo = 0,   // 640 x 200 (not offered: SetGraphMode takes it as VGAMed)
  VGAMed = 1,  // 640 x 350, 16 colours, pages 0 and 1
  VGAHi = 2,   // 640 x 480, 16 colours, page 0
};

enum FillPattern : int16_t { EmptyFill = 0, SolidFill = 1 };
enum LineStyleKind : int16_t { SolidLn = 0 };
enum LineThickness : int16_t { NormWidth = 1, ThickWidth = 3 };
enum PutMode : int16_t { NormalPut = 0, XorPut = 1, OrPut = 2, AndPut = 3, NotPut = 4 };

struct ViewPortSettings {
  int16_t x1, y1, x2, y2;  // screen coordinates, inclusive
  bool clip;
};

class Graph {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kMaxHeight = 480;
  static constexpr int kMaxPages = 2;

  Graph();

  // Told of mode changes and page flips; may be null (tests).
  void SetDisplayListener(DisplayListener* listener) { listener_ = listener; }

  // --- Modes and pages -------------------------------------------------
  // Automatic detection: VGA in VGAHi (640 x 480, one page). Returns the mode.
  int16_t InitGraph();
  // A mode change clears every page and resets the drawing state: colour 15,
  // solid fill in 15, background 0, whole-screen viewport with clipping,
  // position (0, 0), active and visual page 0.
  void SetGraphMode(int16_t mode);
  // Back to text mode; drawing calls do nothing until graphics open again.
  void CloseGraph();
  bool GraphicsOn() const { return graphicsOn_; }
  int16_t GetGraphMode() const { return mode_; }
  int16_t GetMaxX() const { return kWidth - 1; }
  int16_t GetMaxY() const { return int16_t(height_ - 1); }
  int Width() const { return kWidth; }
  int Height() const { return height_; }
  int PageCount() const { return pageCount_; }

  void SetActivePage(int16_t page);
  void SetVisualPage(int16_t page);  // presents at once
  int16_t GetActivePage() const { return activePage_; }
  int16_t GetVisualPage() const { return visualPage_; }

  // Fills the active page with the background colour; position to (0, 0).
  void ClearDevice();
  // Screen coordinates, inclusive; position to (0, 0) of the new viewport.
  void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
  ViewPortSettings GetViewSettings() const { return view_; }

  // --- Drawing state ---------------------------------------------------
  void SetColor(int colour) { colour_ = uint8_t(colour & 15); }
  int GetColor() const { return colour_; }
  void SetBkColor(int colour) { bkColour_ = uint8_t(colour & 15); }
  int GetBkColor() const { return bkColour_; }
  void SetFillStyle(int pattern, int colour);
  void SetLineStyle(int style, uint16_t pattern, int thickness);
  void MoveTo(int x, int y);
  int GetX() const { return cpX_; }
  int GetY() const { return cpY_; }

  // --- Primitives (viewport coordinates) -------------------------------
  void PutPixel(int x, int y, int colour);
  int GetPixel(int x, int y) const;
  // Inclusive at both ends.
  void Line(int x1, int y1, int x2, int y2);
  // Filled in the fill colour, no outline, corners included.
  void Bar(int x1, int y1, int x2, int y2);
  // Round as seen on the display (pixels are taller in 640 x 350).
  void Circle(int x, int y, int radius);
  // Open polyline through the points.
  void DrawPoly(int count, const Point* points);
  // Interior in the fill colour, then the closed outline in the current colour.
  void FillPoly(int count, const Point* points);
  // Left/top justified 8 x 8 text in the current colour; only set glyph pixels
  // are drawn. OutText advances the position by 8 pixels per character.
  void OutText(std::string_view cp866Text);
  void OutTextXY(int x, int y, std::string_view cp866Text);

  // 6 + 4 * ceil(w / 8) * h bytes: the size of a 16-colour planar image.
  // The heap is charged that size; the picture held is one byte a pixel.
  static uint32_t ImageSize(int x1, int y1, int x2, int y2);
  // The rectangle as a picture. Its sides are at most 32767, as the 16-bit
  // sides of the old image header held them: a larger rectangle gives an
  // empty picture. Pixels outside the page read as 0.
  void GetImage(int x1, int y1, int x2, int y2, Picture& image) const;
  // Nothing outside the page is written; a picture whose pixels fall short of
  // its sides is not put.
  void PutImage(int x, int y, const Picture& image, int mode);

  // --- For backends and tests ------------------------------------------
  // Row-major, Width() bytes per row, Height() rows.
  const uint8_t* PagePixels(int page) const { return pages_[page].data(); }
  // A copy of the page, Width() x Height().
  Picture PageCopy(int page) const;
  // Raised by every drawing call that may have changed the page.
  uint32_t PageVersion(int page) const { return versions_[page]; }

 private:
  void ResetState();
  void NotifyModeChange();
  // Every write to the active page ends here, with a box around what it may
  // have written (page coordinates, cut to the clip box): the version rises
  // and the box joins the page's damage.
  void Changed(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const raster::ClipBox& clip);
  void Blank(int page);  // the whole page 0, as a mode change leaves it
  raster::Surface ActiveSurface() { return {pages_[activePage_].data(), kWidth, height_}; }
  // The viewport when its clipping is on, else the whole page.
  raster::ClipBox ClipRect() const;
  // A line in page coordinates, in the current colour and line thickness;
  // Stroke marks what it wrote as changed, StrokeUnmarked leaves that to the
  // caller (one mark for a whole outline).
  bool Stroke(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const raster::ClipBox& clip);
  bool StrokeUnmarked(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const raster::ClipBox& clip);
  // The segments from point i to point i + 1 (and from the last back to the
  // first when closed), marked as one change; true when a pixel was written.
  // `box` is PointBox::Of the points.
  bool StrokeOutline(int count, const Point* points, bool closed, const raster::ClipBox& clip,
                     const raster::PointBox& box);
  // DrawPoly of the points FillPoly has just outlined, with nothing drawn
  // since and the same colour, clip, offset and thickness: every segment is
  // one of that outline's, so no pixel would change.
  bool RetracesLastOutline(int count, const Point* points) const;
  void DrawText(int x, int y, std::string_view text);

  DisplayListener* listener_ = nullptr;
  std::array<std::array<uint8_t, kWidth * kMaxHeight>, kMaxPages> pages_{};
  std::array<uint32_t, kMaxPages> versions_{};
  bool graphicsOn_ = false;
  int16_t mode_ = VGAHi;
  int height_ = kMaxHeight;
  int pageCount_ = 1;
  int16_t activePage_ = 0;
  int16_t visualPage_ = 0;
  ViewPortSettings view_{0, 0, kWidth - 1, kMaxHeight - 1, true};
  uint8_t colour_ = 15;
  uint8_t bkColour_ = 0;
  uint8_t fillColour_ = 15;
  int16_t fillPattern_ = SolidFill;
  int16_t lineStyle_ = SolidLn;
  uint16_t linePattern_ = 0xFFFF;
  int16_t lineThickness_ = NormWidth;
  int cpX_ = 0;
  int cpY_ = 0;
  raster::PolygonFill polygonFill_;
  // The outline FillPoly drew last, for RetracesLastOutline.
  struct OutlineMemo {
    static constexpr int kMaxPoints = 8;
    bool valid = false;
    int16_t page = 0;
    uint32_t version = 0;  // the page's version right after the outline
    uint8_t colour = 0;
    int16_t thickness = 0;
    ViewPortSettings view{};
    int count = 0;
    std::array<Point, kMaxPoints> points{};
  };
  OutlineMemo lastOutline_;
  // ClearDevice rewrites only what was drawn since the page was last all one
  // colour: plainColour_ is that colour (-1 once unknown) and damage_ the
  // box drawn into since (empty when x1 > x2).
  std::array<int16_t, kMaxPages> plainColour_{};
  std::array<raster::ClipBox, kMaxPages> damage_{};
};

}  // namespace grani
