// The formula language in x: a table of one-argument functions, a table of
// infix operators, a stack of reals, and the two passes over a formula — the
// check (is it well formed, can its numbers be read) and the evaluation at one
// integer x. No operator precedence: every operator takes the whole rest of
// the formula as its right operand, so chains group from the right.
//
// For the viewer: hold one `Evaluator` in the program object. Constructing it
// registers the five operators and five functions (the evaluator's share of
// the start-up); nothing else needs calling before the first "func".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grani {

class Evaluator;

// A table entry's handler works on the value stack alone: it pops its
// operands and pushes exactly one value (or calls EvalError, which pushes 0).
using EvalHandler = void (*)(Evaluator&);

struct EvalEntry {
  std::string name;  // at most 25 characters
  EvalHandler handler = nullptr;
};

struct NumberRead {
  bool found = false;
  double value = 0;
  int next = 1;  // position after the digits and points (1-based)
};

struct Evaluation {
  bool ok = false;
  double value = 0;  // no meaning when ok is false
};

class Evaluator {
 public:
  static constexpr int kMaxExpression = 255;
  static constexpr int kMaxEntries = 100;
  static constexpr std::size_t kMaxName = 25;
  static constexpr std::size_t kStackSlots = 100;

  // Registers "+", "-", "*", "/", "^" and "sin", "cos", "tan", "abs", "ln".
  Evaluator();

  // --- The formula ----------------------------------------------------
  // Stores the text, cut to its first 255 characters.
  void SetCurrentExpression(std::string_view text);
  const std::string& CurrentExpression() const { return currentExpression_; }

  // The check pass over the current formula: true when it is well formed.
  bool CheckCurrentExpression();
  // The evaluation pass at x, for a formula that passed the check.
  Evaluation EvaluateAt(int16_t x);

  // The text given to the first failure of the last pass, empty when it
  // succeeded. Not shown to the user; tests and diagnostics read it.
  const std::string& FirstError() const { return firstError_; }
  bool SuccessFlag() const { return successFlag_; }

  // --- Tables ---------------------------------------------------------
  // Appends an entry (name cut to 25 characters); false, and nothing
  // registered, once the table holds 100 entries.
  bool RegisterFunction(std::string_view name, EvalHandler handler);
  bool RegisterOperator(std::string_view name, EvalHandler handler);
  const std::vector<EvalEntry>& FunctionTable() const { return functions_; }
  const std::vector<EvalEntry>& OperatorTable() const { return operators_; }

  // --- For handlers ---------------------------------------------------
  // A value beyond the range of the reals (an infinity, or NaN) is a failure:
  // "result out of range", with 0 pushed in its place.
  void PushValue(double v);
  // The top value; an empty stack (only a malformed, unchecked formula gets
  // there) is a failure that reads as 0.
  double PopValue();
  // Records a failure: clears the success flag and pushes 0 in place of the
  // failed result.
  void EvalError(std::string_view message);
  std::size_t StackDepth() const { return valueStack_.size(); }

  // --- Text operations (positions count from 1) -----------------------
  // Characters from..to, to lowered to the length; empty when from lies
  // beyond the length. The result views the given text.
  static std::string_view SubText(std::string_view text, int from, int to);
  // The first entry whose name begins the text, byte for byte; null if none.
  const EvalEntry* FindFunction(std::string_view text) const;
  const EvalEntry* FindOperator(std::string_view text) const;
  // Position of the ")" that brings the depth counted from start back to 0;
  // 0 when the text ends first.
  static int FindClosingParen(std::string_view text, int start);
  // A number at the start of the text: the longest run of digits and points.
  // A run with a second point, or out of range, calls EvalError("bad number")
  // and reads as not found.
  NumberRead ParseNumber(std::string_view text);

 private:
  enum class Mode { Operand, Operator };

  static const EvalEntry* Find(const std::vector<EvalEntry>& table, std::string_view text);
  static bool Register(std::vector<EvalEntry>& table, std::string_view name, EvalHandler handler);
  void StartPass();

  // Every recursive call works on a strictly shorter text than its caller,
  // so with the formula held to 255 characters the depth stays below 257.
  void CheckText(std::string_view text, Mode mode);
  void EvalText(std::string_view text, Mode mode);

  std::string currentExpression_;
  std::vector<EvalEntry> functions_;
  std::vector<EvalEntry> operators_;
  // Grows past its 100 slots when a long chain needs more (a 255-character
  // formula holds at most 128 operands), so nothing is ever written past it.
  std::vector<double> valueStack_;
  double argumentValue_ = 0;
  bool successFlag_ = true;
  std::string firstError_;
};

}  // namespace grani
