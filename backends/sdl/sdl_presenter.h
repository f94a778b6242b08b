// The presenter half of the window backend: the machine's visual page,
// converted into a streaming texture (only the rows that changed), scaled and
// letterboxed into the window with the arrow cursor over it, at most once a
// frame, and only when the picture differs from what the window shows. A
// 640 x 350 mode is brought to 4:3 here, its rows of colour numbers mixed
// straight into a texture of the picture's size on the screen, which the
// renderer copies 1:1.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/common/frame_pacer.h"
#include "backends/common/indexed_row_mix.h"
#include "backends/common/palette_converter.h"
#include "backends/common/picture_layout.h"
#include "backends/common/row_blend.h"
#include "platform/screen_view.h"

struct SDL_Texture;

namespace grani::sdl {

class SdlWindow;
struct WindowNews;

class SdlPresenter {
 public:
  explicit SdlPresenter(SdlWindow& window);
  ~SdlPresenter();
  SdlPresenter(const SdlPresenter&) = delete;
  SdlPresenter& operator=(const SdlPresenter&) = delete;

  // The machine whose screen is shown; before any other call but Usable.
  void Attach(const ScreenView& screen) { screen_ = &screen; }
  // Takes what the window's events said (exposed, another display, lost
  // textures), and clears it.
  void Take(WindowNews& news);
  // The mode changed: the picture is painted anew.
  void ModeChanged();

  enum class Outcome : uint8_t {
    Current,   // the window shows what the machine would
    Presented,
    Deferred,  // out of date, but a picture was already shown this frame
  };
  // Shows the picture when it is out of date and a frame is due at `now`. A
  // page drawn on again with the very same pixels is taken as shown.
  Outcome Update(uint64_t now);
  // Shows the picture now if it is out of date, first waiting for the frame
  // slot when one was already shown in this one (a page flip).
  void PresentNow(uint64_t now);
  // When the next picture may be shown, asked at `now`.
  uint64_t NextPresentAt(uint64_t now) const { return pacer_.NextPresentAt(now); }
  // The window shows something else than the machine would.
  bool OutOfDate() const;

  // False when its textures could not be made (SDL says why).
  bool Usable() const { return cursor_ != nullptr; }
  uint64_t PresentCount() const { return presents_; }

 private:
  // What the window shows, to tell whether it is out of date.
  struct Shown {
    ScreenStamp stamp;
    CursorState cursor;
  };

  // The cursor as the window should show it.
  CursorState CurrentCursor() const;
  // Out of date for other reasons than the pixels of the visual page.
  bool StaleBesidesPixels() const;
  bool PixelsDifferFromShown() const;
  bool CreateTextures();
  void DestroyTextures();
  void Present(uint64_t started);
  // The rows [first, last] of the visual page that differ from what the
  // texture holds (every row when it holds nothing of use); false when none.
  bool ChangedRows(bool sameTexture, int& first, int& last) const;
  void UpdatePicture();
  // The 4:3 picture of a 640 x 350 mode at the layout's whole scale.
  void UpdateMixed(const common::PictureLayout& layout);
  // The render target of the whole-factor step, made to the layout's size.
  bool EnsurePrescaled(const common::PictureLayout& layout);
  void DrawCursor(const common::PictureLayout& layout, const CursorState& cursor, bool intoPrescaled);
  // Over a mixed 4:3 picture: each arrow row on the output rows that show
  // its mode row, so the arrow covers exactly its mode pixels.
  void DrawCursorByRows(const common::PictureLayout& layout, const CursorState& cursor);

  SdlWindow& window_;
  const ScreenView* screen_ = nullptr;  // the machine's, once attached
  SDL_Texture* picture_ = nullptr;    // the visual page, streaming
  SDL_Texture* prescaled_ = nullptr;  // render target for the whole-factor step
  SDL_Texture* cursor_ = nullptr;
  SDL_Texture* mixed_ = nullptr;      // the 4:3 picture of 350 rows, streaming
  int pictureHeight_ = 0;
  int mixedW_ = 0;
  int mixedH_ = 0;
  int mixedModeH_ = 0;
  std::vector<common::RowMix> mixes_;  // of mixed_'s rows
  bool mixedTarget_ = false;           // shadow_ is what mixed_ shows, not picture_
  int prescaledW_ = 0;
  int prescaledH_ = 0;

  common::PaletteConverter converter_;
  common::IndexedRowMixer mixer_;
  common::FramePacer pacer_;
  Shown shown_;
  bool pictureValid_ = false;  // picture_ and shadow_ hold shown_'s page
  bool exposed_ = true;        // the window needs painting whatever changed
  std::vector<uint8_t> shadow_;  // the colour numbers picture_ holds
  uint64_t presents_ = 0;
};

}  // namespace grani::sdl
