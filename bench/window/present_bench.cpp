// Presenting a page into the window's texture: 640 x 480 colour numbers
// through the 16-colour table into a streaming texture of SDL's software
// renderer (no display needed: the dummy video driver), converted into a
// buffer and copied by SDL_UpdateTexture as the backend does, or converted
// straight into the locked texture. (bench/sdl times the conversion alone.)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "backends/common/palette_converter.h"

namespace {

constexpr int kW = 640, kH = 480;

std::vector<uint8_t> Page() {
  std::vector<uint8_t> page(size_t(kW) * kH);
  for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t((i * 7 + i / kW) & 15);
  return page;
}

struct SoftwareTexture {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  SoftwareTexture() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("bench", 0, 0, kW, kH, 0);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer)
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
  }
  ~SoftwareTexture() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

void BM_PageIntoTexture(benchmark::State& state) {
  SoftwareTexture sdl;
  if (!sdl.texture) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const bool locked = state.range(0) != 0;
  const std::vector<uint8_t> page = Page();
  std::vector<uint32_t> argb(page.size());
  const grani::common::PaletteConverter converter;
  for (auto _ : state) {
    if (locked) {
      void* pixels = nullptr;
      int pitch = 0;
      SDL_LockTexture(sdl.texture, nullptr, &pixels, &pitch);
      converter.Convert(page.data(), kW, static_cast<uint32_t*>(pixels), pitch, kW, kH);
      SDL_UnlockTexture(sdl.texture);
    } else {
      converter.Convert(page.data(), kW, argb.data(), kW * 4, kW, kH);
      SDL_UpdateTexture(sdl.texture, nullptr, argb.data(), kW * 4);
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel(locked ? "converted into the locked texture" : "converted, then SDL_UpdateTexture");
}
BENCHMARK(BM_PageIntoTexture)->ArgName("locked")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
