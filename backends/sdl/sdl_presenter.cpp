// Presenting the visual page in the window (see sdl_presenter.h).
#include "backends/sdl/sdl_presenter.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "backends/common/arrow_cursor.h"
#include "backends/sdl/sdl_input.h"
#include "backends/sdl/sdl_window.h"

namespace grani::sdl {

SdlPresenter::SdlPresenter(SdlWindow& window)
    : window_(window),
      shadow_(size_t(Graph::kWidth) * Graph::kMaxHeight) {
  pacer_.SetRefreshRate(window_.RefreshRate());
  CreateTextures();
}

SdlPresenter::~SdlPresenter() { DestroyTextures(); }

bool SdlPresenter::CreateTextures() {
  using common::ArrowCursor;
  cursor_ = SDL_CreateTexture(window_.renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                              ArrowCursor::kWidth, ArrowCursor::kHeight);
  if (!cursor_) return false;
  uint32_t arrow[ArrowCursor::kWidth * ArrowCursor::kHeight];
  for (int y = 0; y < ArrowCursor::kHeight; ++y)
    for (int x = 0; x < ArrowCursor::kWidth; ++x) arrow[y * ArrowCursor::kWidth + x] = ArrowCursor::Pixel(x, y);
  SDL_UpdateTexture(cursor_, nullptr, arrow, ArrowCursor::kWidth * 4);
  SDL_SetTextureBlendMode(cursor_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(cursor_, SDL_ScaleModeNearest);
  return true;
}

void SdlPresenter::DestroyTextures() {
  for (SDL_Texture** t : {&picture_, &prescaled_, &cursor_, &mixed_}) {
    if (*t) SDL_DestroyTexture(*t);
    *t = nullptr;
  }
  pictureHeight_ = prescaledW_ = prescaledH_ = mixedW_ = mixedH_ = 0;
  pictureValid_ = false;
}

void SdlPresenter::Take(WindowNews& news) {
  if (news.deviceReset) {
    DestroyTextures();
    CreateTextures();
  }
  if (news.displayChanged) pacer_.SetRefreshRate(window_.RefreshRate());
  if (news.exposed) exposed_ = true;
  news = {};
}

void SdlPresenter::ModeChanged() {
  pictureValid_ = false;
  exposed_ = true;
}

CursorState SdlPresenter::CurrentCursor() const {
  // A pointer gone off to the rest of the desktop leaves no arrow behind at
  // the window's edge, where the machine keeps its last place.
  if (SDL_GetMouseFocus() != window_.window()) return {};
  return screen_->Cursor();
}

bool SdlPresenter::StaleBesidesPixels() const {
  if (exposed_) return true;
  const ScreenStamp now = screen_->Stamp();
  if (now.graphicsOn != shown_.stamp.graphicsOn) return true;
  if (!now.graphicsOn) return false;
  return !pictureValid_ || CurrentCursor() != shown_.cursor || now.page != shown_.stamp.page ||
         now.height != shown_.stamp.height;
}

bool SdlPresenter::PixelsDifferFromShown() const {
  return std::memcmp(screen_->Pixels(), shadow_.data(), size_t(Graph::kWidth) * screen_->Height()) != 0;
}

bool SdlPresenter::OutOfDate() const {
  if (StaleBesidesPixels()) return true;
  const ScreenStamp now = screen_->Stamp();
  if (!now.graphicsOn || now.version == shown_.stamp.version) return false;
  // Drawn on, but maybe the same pixels again (a marker redrawn every turn).
  return PixelsDifferFromShown();
}

SdlPresenter::Outcome SdlPresenter::Update(uint64_t now) {
  if (!OutOfDate()) {
    // The same pixels drawn again are what the window shows: taken as shown,
    // so they are not compared again at every poll.
    shown_.stamp = screen_->Stamp();
    return Outcome::Current;
  }
  // Drawing on the visual page shows from the next poll, at most once a
  // frame; a later poll in the next frame shows whatever came meanwhile.
  if (pacer_.NextPresentAt(now) > now) return Outcome::Deferred;
  Present(now);
  return Outcome::Presented;
}

void SdlPresenter::PresentNow(uint64_t now) {
  if (!OutOfDate()) return;
  const uint64_t at = pacer_.NextPresentAt(now);
  if (at > now) std::this_thread::sleep_for(std::chrono::microseconds(at - now));
  Present(at);
}

bool SdlPresenter::ChangedRows(bool sameTexture, int& first, int& last) const {
  const uint8_t* pixels = screen_->Pixels();
  const uint8_t* shadow = shadow_.data();
  constexpr int w = Graph::kWidth;
  const int height = screen_->Height();
  first = 0;
  last = height - 1;
  // Only the rows that differ from what the texture holds are converted and
  // sent, so a hint line or a menu costs its own rows only.
  if (sameTexture) {
    while (first < height && std::memcmp(pixels + first * w, shadow + first * w, w) == 0) ++first;
    while (last > first && std::memcmp(pixels + last * w, shadow + last * w, w) == 0) --last;
  }
  return first <= last;
}

void SdlPresenter::UpdateMixed(const common::PictureLayout& layout) {
  const int height = screen_->Height();
  const ScreenStamp stamp = screen_->Stamp();
  const int outW = layout.dest.w, outH = layout.dest.h;
  if (!mixed_ || mixedW_ != outW || mixedH_ != outH) {
    if (mixed_) SDL_DestroyTexture(mixed_);
    mixed_ = SDL_CreateTexture(window_.renderer(), window_.pictureFormat(), SDL_TEXTUREACCESS_STREAMING, outW, outH);
    mixedW_ = mixed_ ? outW : 0;
    mixedH_ = mixed_ ? outH : 0;
    mixedModeH_ = 0;
    pictureValid_ = false;
    if (!mixed_) return;
    SDL_SetTextureBlendMode(mixed_, SDL_BLENDMODE_NONE);
  }
  if (mixedModeH_ != height) {
    mixes_ = common::RowMixes(height, outH);
    mixedModeH_ = height;
    pictureValid_ = false;
  }
  const bool sameTexture = pictureValid_ && mixedTarget_ && shown_.stamp.height == height;
  mixedTarget_ = true;
  if (sameTexture && shown_.stamp.page == stamp.page && shown_.stamp.version == stamp.version) return;
  const uint8_t* pixels = screen_->Pixels();
  constexpr int w = Graph::kWidth;
  int first = 0, last = 0;
  if (ChangedRows(sameTexture, first, last)) {
    const auto [y0, y1] = common::OutputRowsOf(mixes_, first, last);
    const SDL_Rect rect{0, y0, outW, y1 - y0 + 1};
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(mixed_, &rect, &texels, &pitch) == 0) {
      const int hscale = outW / w;
      uint8_t* row = static_cast<uint8_t*>(texels);
      for (int y = y0; y <= y1; ++y, row += pitch) {
        const common::RowMix& m = mixes_[size_t(y)];
        // Rows repeated by the whole-factor step come out the same.
        if (y > y0 && m == mixes_[size_t(y - 1)]) {
          std::memcpy(row, row - pitch, size_t(outW) * 4);
          continue;
        }
        mixer_.MixRow(pixels + size_t(m.a) * w, pixels + size_t(m.b) * w, m.weight, reinterpret_cast<uint32_t*>(row),
                      w, hscale);
      }
      SDL_UnlockTexture(mixed_);
      std::memcpy(shadow_.data() + first * w, pixels + first * w, size_t(last - first + 1) * w);
    }
  }
  pictureValid_ = true;
}

void SdlPresenter::UpdatePicture() {
  SDL_Renderer* renderer = window_.renderer();
  const int height = screen_->Height();
  const ScreenStamp stamp = screen_->Stamp();
  if (!picture_ || pictureHeight_ != height) {
    if (picture_) SDL_DestroyTexture(picture_);
    picture_ =
        SDL_CreateTexture(renderer, window_.pictureFormat(), SDL_TEXTUREACCESS_STREAMING, Graph::kWidth, height);
    pictureHeight_ = picture_ ? height : 0;
    pictureValid_ = false;
    if (!picture_) return;
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);  // a copy, not a blend
  }
  // shadow_ holds what the texture shows, whichever page it came from: after
  // a flip too only the rows that differ from it are sent.
  const bool sameTexture = pictureValid_ && !mixedTarget_ && shown_.stamp.height == height;
  mixedTarget_ = false;
  if (sameTexture && shown_.stamp.page == stamp.page && shown_.stamp.version == stamp.version) return;
  const uint8_t* pixels = screen_->Pixels();
  constexpr int w = Graph::kWidth;
  int first = 0, last = 0;
  if (ChangedRows(sameTexture, first, last)) {
    const int rows = last - first + 1;
    // Converted straight into the texture's memory (every byte of the locked
    // rows is written): no buffer in between to copy from again. Where it
    // cannot be locked, shadow_ keeps the old rows, so the next change sends
    // them again.
    const SDL_Rect rect{0, first, w, rows};
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture_, &rect, &texels, &pitch) == 0) {
      converter_.Convert(pixels + first * w, w, static_cast<uint32_t*>(texels), pitch, w, rows);
      SDL_UnlockTexture(picture_);
      std::memcpy(shadow_.data() + first * w, pixels + first * w, size_t(rows) * w);
    }
  }
  pictureValid_ = true;
}

void SdlPresenter::DrawCursor(const common::PictureLayout& layout, const CursorState& cursor, bool intoPrescaled) {
  using common::ArrowCursor;
  SDL_Renderer* renderer = window_.renderer();
  const int modeH = screen_->Height();
  const common::PixelRect modeRect{cursor.x, cursor.y, ArrowCursor::kWidth, ArrowCursor::kHeight};
  if (intoPrescaled) {
    // On the whole-factor grid, so the arrow goes through the last step with
    // the picture.
    const common::PixelRect r = common::ModeRectToPrescaled(layout, modeH, modeRect);
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer, cursor_, nullptr, &dst);
    return;
  }
  const double sx = double(layout.dest.w) / common::kScreenW, sy = double(layout.dest.h) / modeH;
  const SDL_FRect dst{float(layout.dest.x + modeRect.x * sx), float(layout.dest.y + modeRect.y * sy),
                      float(modeRect.w * sx), float(modeRect.h * sy)};
  const SDL_Rect clip{layout.dest.x, layout.dest.y, layout.dest.w, layout.dest.h};
  SDL_RenderSetClipRect(renderer, &clip);  // the arrow ends at the screen's edge
  SDL_RenderCopyF(renderer, cursor_, nullptr, &dst);
  SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlPresenter::DrawCursorByRows(const common::PictureLayout& layout, const CursorState& cursor) {
  using common::ArrowCursor;
  SDL_Renderer* renderer = window_.renderer();
  const int modeH = screen_->Height();
  const int hscale = layout.dest.w / common::kScreenW;
  const double rowH = double(layout.dest.h) / modeH;
  // An output row shows the mode row its centre falls in.
  const auto edge = [&](int modeY) { return layout.dest.y + int(std::ceil(modeY * rowH - 0.5)); };
  const SDL_Rect clip{layout.dest.x, layout.dest.y, layout.dest.w, layout.dest.h};
  SDL_RenderSetClipRect(renderer, &clip);  // the arrow ends at the screen's edge
  for (int dy = 0; dy < ArrowCursor::kHeight; ++dy) {
    const int top = edge(cursor.y + dy), bottom = edge(cursor.y + dy + 1);
    if (bottom <= top) continue;
    const SDL_Rect src{0, dy, ArrowCursor::kWidth, 1};
    const SDL_Rect dst{layout.dest.x + cursor.x * hscale, top, ArrowCursor::kWidth * hscale, bottom - top};
    SDL_RenderCopy(renderer, cursor_, &src, &dst);
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlPresenter::Present(uint64_t started) {
  SDL_Renderer* renderer = window_.renderer();
  const bool graphicsOn = screen_->GraphicsOn();
  const CursorState cursor = CurrentCursor();
  SDL_SetRenderTarget(renderer, nullptr);
  int outW = 0, outH = 0;
  window_.OutputSize(outW, outH);
  const common::PictureLayout layout = common::LayoutPicture(outW, outH, screen_->Height());
  // Black around the picture; where it fills the window, nothing to clear.
  if (!graphicsOn || layout.dest.x > 0 || layout.dest.y > 0 || layout.dest.w < outW || layout.dest.h < outH) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  const SDL_Rect dest{layout.dest.x, layout.dest.y, layout.dest.w, layout.dest.h};
  // 350 rows at a whole scale of the 4:3 area, drawn on the processor: mixed
  // here, copied 1:1 (under GL on the processor too, for half the work of
  // its two scaling steps). A graphics processor scales the small picture
  // itself for less than sending it the large one.
  const bool mixed = graphicsOn && window_.drawsOnProcessor() && layout.smooth &&
                     layout.dest.w >= common::kScreenW && layout.dest.w % common::kScreenW == 0;
  if (mixed) {
    UpdateMixed(layout);
    if (mixed_) {
      SDL_RenderCopy(renderer, mixed_, nullptr, &dest);
      if (cursor.visible) DrawCursorByRows(layout, cursor);
    }
  } else if (graphicsOn) {
    UpdatePicture();
    if (picture_ && layout.smooth && EnsurePrescaled(layout) && SDL_SetRenderTarget(renderer, prescaled_) == 0) {
      // Whole factors first, crisp; then one filtered step to the 4:3 area.
      SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer, picture_, nullptr, nullptr);
      if (cursor.visible) DrawCursor(layout, cursor, true);
      SDL_SetRenderTarget(renderer, nullptr);
      SDL_RenderCopy(renderer, prescaled_, nullptr, &dest);
    } else if (picture_) {
      SDL_SetTextureScaleMode(picture_, layout.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer, picture_, nullptr, &dest);
      if (cursor.visible) DrawCursor(layout, cursor, false);
    }
  }
  SDL_RenderPresent(renderer);
  pacer_.Presented(started);
  ++presents_;
  exposed_ = false;
  shown_ = {screen_->Stamp(), cursor};
}

bool SdlPresenter::EnsurePrescaled(const common::PictureLayout& layout) {
  if (!window_.renderTargets()) return false;
  if (prescaled_ && prescaledW_ == layout.prescaleW && prescaledH_ == layout.prescaleH) return true;
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  prescaled_ = SDL_CreateTexture(window_.renderer(), window_.pictureFormat(), SDL_TEXTUREACCESS_TARGET,
                                 layout.prescaleW, layout.prescaleH);
  prescaledW_ = prescaled_ ? layout.prescaleW : 0;
  prescaledH_ = prescaled_ ? layout.prescaleH : 0;
  if (!prescaled_) return false;
  SDL_SetTextureBlendMode(prescaled_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
  return true;
}

}  // namespace grani::sdl
