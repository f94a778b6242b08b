// A small program that proves the window path end to end: a screen of every
// colour, one-pixel detail and text; clicks leave marks, keys are shown, and
// closing the window goes through its close handler. Run headless by
// probe_playback and in a window by window_probe, so the two pictures can be
// compared.
//
// Keys: Esc ends it; "w" waits in ReadKey for one more key.
// Parameters: none (640 x 480), "350" (640 x 350, drawn on page 1 and shown
// by a page flip), "spin" (flips pages as fast as it may for a while and
// reports the frame rate).
#pragma once

namespace grani {

class Dos;

// The code the probe ends with when its window is closed.
inline constexpr int kProbeClosedCode = 3;

void RunWindowProbe(Dos& dos);

}  // namespace grani
