// Running the viewer headless to take its picture of a model. Like playback,
// this tool chooses the headless backend for the program it runs.
#include "plnconv/viewer_picture.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "backends/headless/run_headless.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "viewer/viewer.h"

namespace grani::plnconv {

namespace {

constexpr int32_t kKeyStep = 8;

// The main loop's handling of one turn key: the key table, then the redraw.
void PressTurnKey(Viewer& viewer, uint8_t key) {
  if (viewer.ActOnKey(key)) viewer.Redraw();
}

void TurnAxis(Viewer& viewer, int32_t ViewParameters::*angle, int32_t target, uint8_t upKey, uint8_t downKey) {
  const TurnSteps steps = StepsTo(target);
  for (int i = 0; i < steps.presses; ++i) PressTurnKey(viewer, steps.up ? upKey : downKey);
  if (viewer.View.*angle != steps.angle) {
    viewer.View.*angle = steps.angle;
    viewer.Redraw();
  }
}

}  // namespace

TurnSteps StepsTo(int32_t angle) {
  TurnSteps steps;
  steps.angle = angle % 360;
  steps.up = steps.angle >= 0;
  steps.presses = int((steps.up ? steps.angle : -steps.angle) / kKeyStep);
  return steps;
}

Picture Stretched(const Picture& picture, int height) {
  Picture tall;
  tall.width = picture.width;
  tall.height = height;
  tall.pixels.resize(size_t(picture.width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    const int from = int(int64_t(y) * picture.height / height);
    std::copy_n(picture.pixels.begin() + ptrdiff_t(size_t(from) * size_t(picture.width)), picture.width,
                tall.pixels.begin() + ptrdiff_t(size_t(y) * size_t(picture.width)));
  }
  return tall;
}

std::optional<Picture> DrawAsViewer(const std::filesystem::path& model, const std::array<int32_t, 3>& angles,
                                    const PictureOptions& options, std::string* error) {
  // The viewer takes its model's name as a parameter of the old system, in
  // CP866; an absolute name is used as it stands.
  const std::filesystem::path absolute = std::filesystem::absolute(model);
  const std::string name = cp866::FromUtf8(absolute.string());
  if (cp866::ToUtf8(name) != absolute.string()) {
    *error = "the viewer cannot be given this file: its path holds a character CP866 lacks";
    return std::nullopt;
  }

  HeadlessBackend backend(std::string_view{});
  std::ostringstream console;
  Dos dos(backend, {.currentDir = absolute.parent_path(), .args = {name}, .out = &console});
  const auto viewer = std::make_unique<Viewer>(dos);
  const RunOutcome outcome = RunScript(backend, [&] {
    viewer->StartUp();
    if (!options.wire) viewer->ToggleWire();
    TurnAxis(*viewer, &ViewParameters::AngleX, angles[0], '6', '4');
    TurnAxis(*viewer, &ViewParameters::AngleY, angles[1], '1', '9');
    TurnAxis(*viewer, &ViewParameters::AngleZ, angles[2], '2', '8');
    if (options.modelOnly) {
      // The shown page drawn again with the model alone.
      dos.graph.SetActivePage(dos.graph.GetVisualPage());
      dos.graph.ClearDevice();
      viewer->Render();
    }
  });
  if (outcome.kind != RunOutcome::Kind::Exited || outcome.exitCode != 0) {
    *error = "the viewer stopped before its picture was drawn" + (console.str().empty() ? "" : ": " + console.str());
    return std::nullopt;
  }
  if (!viewer->LoadProblem.empty()) {
    *error = "the viewer refused the model: " + cp866::ToUtf8(viewer->LoadProblem);
    return std::nullopt;
  }
  const Picture picture = dos.graph.PageCopy(dos.graph.GetVisualPage());
  constexpr int kWindowHeight = 480;
  return options.aspect ? Stretched(picture, kWindowHeight) : picture;
}

}  // namespace grani::plnconv
