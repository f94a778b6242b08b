// The window backend's own present of a whole changed page - a page flip in
// 640 x 350, a redrawn 640 x 480 page - in a window at scale 1 and 2, on
// SDL's dummy video driver (no display needed; the software renderer), and
// beside them the floor: as many pixels converted into a locked texture of
// the window's size and presented with no scaling. Flips are paced to 60 a
// second, so the figure to read is CPU time.
// The ...Gl benchmarks do the same in an X window with SDL's OpenGL
// renderer, where the graphics processor scales the small picture (under
// Xvfb, Mesa's llvmpipe draws on the processor). They need DISPLAY and are
// skipped without it; their CPU time is the whole process's, GL's threads
// included.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/common/palette_converter.h"
#include "backends/sdl/sdl_backend.h"
#include "platform/dos.h"

namespace {

// Where the picture is drawn: SDL's software renderer with no display, or
// its OpenGL renderer in a window on the X display.
enum class Renderer { Software, Gl };

// Every present is measured in a window at scale 1 and 2, 600 pictures
// paced to 60 a second.
void AtBothScales(benchmark::internal::Benchmark* b) {
  b->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(600);
}

// Chooses the video driver and renderer for the next window; false (the
// benchmark skipped) when GL is asked for with no display.
bool ChooseRenderer(benchmark::State& state, Renderer renderer) {
  if (renderer == Renderer::Software) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);  // the backend's own choice
    return true;
  }
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no DISPLAY for the GL renderer");
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  return true;
}

struct BenchWindow {
  std::unique_ptr<grani::SdlBackend> backend;
  std::unique_ptr<grani::Dos> dos;
  std::string error;
  BenchWindow(int scale, Renderer renderer) {
    backend = grani::SdlBackend::Open("bench", error);
    if (!backend) return;
    if (renderer == Renderer::Gl && backend->window().RendererName() != "opengl") {
      error = "no OpenGL renderer: " + backend->window().RendererName();
      backend.reset();
      return;
    }
    SDL_SetWindowSize(backend->window().window(), 640 * scale, 480 * scale);
    dos = std::make_unique<grani::Dos>(*backend);
    // The window shows its new size once the display has answered.
    for (int i = 0; i < 20; ++i) {
      SDL_PumpEvents();
      int w = 0, h = 0;
      backend->window().OutputSize(w, h);
      if (w == 640 * scale && h == 480 * scale) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
};

void Flip350(benchmark::State& state, Renderer renderer) {
  if (!ChooseRenderer(state, renderer)) return;
  BenchWindow window(int(state.range(0)), renderer);
  if (!window.dos) {
    state.SkipWithError(window.error.c_str());
    return;
  }
  grani::Graph& g = window.dos->graph;
  g.InitGraph();
  g.SetGraphMode(grani::VGAMed);
  for (int16_t page = 0; page < 2; ++page) {
    g.SetActivePage(page);
    g.SetFillStyle(grani::SolidFill, page ? 14 : 1);
    g.Bar(0, 0, 639, 349);
  }
  int16_t visual = 0;
  for (auto _ : state) {
    visual = int16_t(1 - visual);
    g.SetVisualPage(visual);  // every row differs from what the window shows
  }
  state.SetLabel("CPU per picture");
}
void BM_BackendFlip350(benchmark::State& state) { Flip350(state, Renderer::Software); }
void BM_BackendFlip350Gl(benchmark::State& state) { Flip350(state, Renderer::Gl); }
BENCHMARK(BM_BackendFlip350)->Apply(AtBothScales);
BENCHMARK(BM_BackendFlip350Gl)->Apply(AtBothScales)->MeasureProcessCPUTime();

void BM_BackendRedrawn480(benchmark::State& state) {
  ChooseRenderer(state, Renderer::Software);
  BenchWindow window(int(state.range(0)), Renderer::Software);
  if (!window.dos) {
    state.SkipWithError(window.error.c_str());
    return;
  }
  grani::Graph& g = window.dos->graph;
  g.InitGraph();
  int colour = 1;
  for (auto _ : state) {
    colour = colour == 1 ? 14 : 1;
    g.SetFillStyle(grani::SolidFill, colour);
    g.Bar(0, 0, 639, 479);
    g.SetVisualPage(0);
  }
  state.SetLabel("CPU per picture, the Bar included");
}
BENCHMARK(BM_BackendRedrawn480)->Apply(AtBothScales);

// The floor: the window's pixels converted straight into a locked streaming
// texture of the window's size, copied 1:1 and presented - 60 times a
// second like the backend's pictures, so both start each picture with what
// the rest of the machine left in the caches, and both pay for one sleep.
void FloorPresentUnscaled(benchmark::State& state, Renderer chosen) {
  const int scale = int(state.range(0)), w = 640 * scale, h = 480 * scale;
  if (!ChooseRenderer(state, chosen)) return;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("floor", 0, 0, w, h, chosen == Renderer::Gl ? SDL_WINDOW_OPENGL : 0);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, chosen == Renderer::Gl ? 0 : SDL_RENDERER_SOFTWARE) : nullptr;
  // In the format the backend chooses: the window's own where it is XRGB,
  // so the copy to the window converts nothing.
  const uint32_t format = window && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888
                              ? SDL_PIXELFORMAT_RGB888
                              : SDL_PIXELFORMAT_ARGB8888;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
  if (!texture) {
    state.SkipWithError(SDL_GetError());
  } else {
    std::vector<uint8_t> page(size_t(w) * h);
    for (size_t i = 0; i < page.size(); ++i) page[i] = uint8_t((i * 7 + i / size_t(w)) & 15);
    const grani::common::PaletteConverter converter;
    auto next = std::chrono::steady_clock::now();
    for (auto _ : state) {
      void* pixels = nullptr;
      int pitch = 0;
      SDL_LockTexture(texture, nullptr, &pixels, &pitch);
      converter.Convert(page.data(), w, static_cast<uint32_t*>(pixels), pitch, w, h);
      SDL_UnlockTexture(texture);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
      // Timed like the backend's own wait for the frame: the sleep costs
      // no CPU, but going to sleep and waking do.
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
    }
    state.SetLabel("floor: converted into the locked texture, copied 1:1");
  }
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
}
void BM_FloorPresentUnscaled(benchmark::State& state) { FloorPresentUnscaled(state, Renderer::Software); }
void BM_FloorPresentUnscaledGl(benchmark::State& state) { FloorPresentUnscaled(state, Renderer::Gl); }
BENCHMARK(BM_FloorPresentUnscaled)->Apply(AtBothScales);
BENCHMARK(BM_FloorPresentUnscaledGl)->Apply(AtBothScales)->MeasureProcessCPUTime();

}  // namespace
