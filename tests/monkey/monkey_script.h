// Monkey scripts: seeded random playback scripts for one program — moves,
// clicks and drags on and off its buttons, menus and views, right clicks,
// keys and long typed texts — biased towards the program's deep states
// (menus and their prompts, placement, help window, view mode, the viewer's
// formula, profile and save prompts, helpview's buttons). The same program
// and seed always give the same script.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grani::monkey {

enum class Program : uint8_t { Modeler, Viewer, Helpview };

std::string_view ProgramName(Program program);

// Files the run's folder holds, so that prompts are given names that exist,
// names that do not, and bad model and help files.
struct Folder {
  std::vector<std::string> models;  // existing model files, good and bad
  std::vector<std::string> helps;   // existing help texts
};

// About `actions` random actions; each is a few script lines.
std::string MonkeyScript(Program program, uint32_t seed, int actions, const Folder& folder);

}  // namespace grani::monkey
