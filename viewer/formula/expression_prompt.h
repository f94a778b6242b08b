// The formula prompt of "func": a band across the upper quarter of the screen
// with "enter expression: " before it, and the line editor that reads the
// formula there. The screen under the band is put back afterwards.
#pragma once

#include <functional>
#include <string>

namespace grani {

class Dos;
class Evaluator;
class MouseState;

// The line editor stores at most 253 characters and shows the first 32.
inline constexpr int kExpressionKept = 253;
inline constexpr int kExpressionShown = 32;

// Shows the band, lets the user type one line, restores the screen and
// returns the line; the three letters "esc" when Esc was pressed. Without
// room on the heap for the screen under the band, redraw rebuilds it.
std::string PromptExpression(Dos& dos, MouseState& mouse, const std::function<void()>& redraw);

// The line editor with its first character cell at (x, y): Enter ends the
// line, Backspace takes back the last character, Esc gives "esc", every other
// code is stored as it comes (an extended key as its 0 and its scan code).
// A key after the 253rd character ends the line and is dropped.
std::string ReadExpressionLine(Dos& dos, MouseState& mouse, int x, int y);

// PromptExpression, its line becoming the evaluator's current formula.
void AskExpression(Dos& dos, MouseState& mouse, Evaluator& evaluator, const std::function<void()>& redraw);

}  // namespace grani
