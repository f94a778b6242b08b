// The formula evaluator: its start-up tables, the text operations the two
// passes share, and the check and evaluation passes themselves. Both passes
// follow one grammar; the check only records failures, the evaluation pushes
// values and runs the handlers, and goes on past a handler's failure.
#include "viewer/formula/expression/evaluator.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "viewer/formula/expression/decimal_read.h"

namespace grani {
namespace {

constexpr std::string_view kOprNeeded = "opr needed";
constexpr std::string_view kOpenNeeded = "\"(\" needed";
constexpr std::string_view kCloseNeeded = "\")\" needed";
constexpr std::string_view kSignNeeded = "sign needed";
constexpr std::string_view kMathSignNeeded = "math sign needed";
constexpr std::string_view kBadNumber = "bad number";
constexpr std::string_view kDivisionByZero = "division by zero";
constexpr std::string_view kNoTan = "tan doesnt exist !";
constexpr std::string_view kNoLn = "ln doesnt exist !";
constexpr std::string_view kOutOfRange = "result out of range";
constexpr std::string_view kStackEmpty = "value stack empty";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int Length(std::string_view text) { return int(text.size()); }

// Operators: b is the top of the stack (the right operand), a the one below.
void Add(Evaluator& e) {
  const double b = e.PopValue(), a = e.PopValue();
  e.PushValue(a + b);
}
void Subtract(Evaluator& e) {
  const double b = e.PopValue(), a = e.PopValue();
  e.PushValue(a - b);
}
void Multiply(Evaluator& e) {
  const double b = e.PopValue(), a = e.PopValue();
  e.PushValue(a * b);
}
void Divide(Evaluator& e) {
  const double b = e.PopValue(), a = e.PopValue();
  if (b == 0)
    e.EvalError(kDivisionByZero);
  else
    e.PushValue(a / b);
}
// Through the logarithm of the base's absolute value: a negative base acts as
// its absolute value, and a zero base fails even for a positive exponent.
void Power(Evaluator& e) {
  const double b = e.PopValue(), a = e.PopValue();
  if (a == 0)
    e.EvalError(kDivisionByZero);
  else
    e.PushValue(std::exp(b * std::log(std::fabs(a))));
}

void Sine(Evaluator& e) { e.PushValue(std::sin(e.PopValue())); }
void Cosine(Evaluator& e) { e.PushValue(std::cos(e.PopValue())); }
void Tangent(Evaluator& e) {
  const double a = e.PopValue();
  const double c = std::cos(a);
  if (c == 0)
    e.EvalError(kNoTan);
  else
    e.PushValue(std::sin(a) / c);
}
void Absolute(Evaluator& e) { e.PushValue(std::fabs(e.PopValue())); }
void NaturalLog(Evaluator& e) {
  const double a = e.PopValue();
  if (a <= 0)
    e.EvalError(kNoLn);
  else
    e.PushValue(std::log(a));
}

}  // namespace

Evaluator::Evaluator() {
  valueStack_.reserve(kStackSlots);
  RegisterOperator("+", Add);
  RegisterOperator("-", Subtract);
  RegisterOperator("*", Multiply);
  RegisterOperator("/", Divide);
  RegisterOperator("^", Power);
  RegisterFunction("sin", Sine);
  RegisterFunction("cos", Cosine);
  RegisterFunction("tan", Tangent);
  RegisterFunction("abs", Absolute);
  RegisterFunction("ln", NaturalLog);
}

void Evaluator::SetCurrentExpression(std::string_view text) {
  currentExpression_ = std::string(text.substr(0, kMaxExpression));
}

bool Evaluator::Register(std::vector<EvalEntry>& table, std::string_view name, EvalHandler handler) {
  if (int(table.size()) >= kMaxEntries) return false;
  table.push_back(EvalEntry{std::string(name.substr(0, kMaxName)), handler});
  return true;
}
bool Evaluator::RegisterFunction(std::string_view name, EvalHandler handler) {
  return Register(functions_, name, handler);
}
bool Evaluator::RegisterOperator(std::string_view name, EvalHandler handler) {
  return Register(operators_, name, handler);
}

// --- The value stack ---------------------------------------------------

void Evaluator::PushValue(double v) {
  if (!std::isfinite(v)) {
    EvalError(kOutOfRange);
    return;
  }
  valueStack_.push_back(v);
}

double Evaluator::PopValue() {
  if (valueStack_.empty()) {
    if (successFlag_) firstError_ = std::string(kStackEmpty);
    successFlag_ = false;
    return 0;
  }
  const double v = valueStack_.back();
  valueStack_.pop_back();
  return v;
}

void Evaluator::EvalError(std::string_view message) {
  if (successFlag_) firstError_ = std::string(message);
  successFlag_ = false;
  valueStack_.push_back(0);
}

void Evaluator::StartPass() {
  successFlag_ = true;
  firstError_.clear();
  valueStack_.clear();
}

// --- Text operations ---------------------------------------------------

std::string_view Evaluator::SubText(std::string_view text, int from, int to) {
  if (from < 1) from = 1;
  if (to > Length(text)) to = Length(text);
  if (from > Length(text) || to < from) return {};
  return text.substr(std::size_t(from - 1), std::size_t(to - from + 1));
}

const EvalEntry* Evaluator::Find(const std::vector<EvalEntry>& table, std::string_view text) {
  for (const EvalEntry& entry : table)
    if (text.starts_with(entry.name)) return &entry;
  return nullptr;
}
const EvalEntry* Evaluator::FindFunction(std::string_view text) const { return Find(functions_, text); }
const EvalEntry* Evaluator::FindOperator(std::string_view text) const { return Find(operators_, text); }

int Evaluator::FindClosingParen(std::string_view text, int start) {
  int depth = 0;
  for (int p = start < 1 ? 1 : start; p <= Length(text); ++p) {
    const char c = text[std::size_t(p - 1)];
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) return p;
    }
  }
  return 0;
}

NumberRead Evaluator::ParseNumber(std::string_view text) {
  NumberRead read;
  if (text.empty() || !(IsDigit(text[0]) || text[0] == '.')) return read;
  std::size_t end = 0;
  int points = 0;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) {
    if (text[end] == '.') ++points;
    ++end;
  }
  read.next = int(end) + 1;
  if (points > 1) {
    EvalError(kBadNumber);
    return read;
  }
  // A point may stand first or last ("5.", ".5", even "."): with a zero on
  // each side of the run the standard reader takes every such form.
  std::string digits(text.substr(0, end));
  if (points == 1) digits = "0" + digits + "0";
  double value = 0;
  const auto [ptr, ec] = ReadDouble(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(value)) {
    EvalError(kBadNumber);
    return read;
  }
  read.found = true;
  read.value = value;
  return read;
}

// --- The passes ----------------------------------------------------------

bool Evaluator::CheckCurrentExpression() {
  StartPass();
  CheckText(currentExpression_, Mode::Operand);
  return successFlag_;
}

Evaluation Evaluator::EvaluateAt(int16_t x) {
  argumentValue_ = x;
  StartPass();
  EvalText(currentExpression_, Mode::Operand);
  const double value = PopValue();
  return Evaluation{successFlag_, value};
}

// Stops at the first failure: nothing but the flag is the pass's result.
void Evaluator::CheckText(std::string_view text, Mode mode) {
  if (!successFlag_) return;
  const int length = Length(text);
  if (length == 0) {
    if (mode == Mode::Operand) EvalError(kOprNeeded);
    return;
  }
  if (text[0] == '(') {
    const int p = FindClosingParen(text, 1);
    if (p == 0) {
      EvalError(kOpenNeeded);
    } else if (mode == Mode::Operator) {
      EvalError(kSignNeeded);
    } else {
      CheckText(SubText(text, 2, p - 1), Mode::Operand);
      CheckText(SubText(text, p + 1, length), Mode::Operator);
    }
    return;
  }
  if (mode == Mode::Operator) {
    if (const EvalEntry* op = FindOperator(text))
      CheckText(SubText(text, int(op->name.size()) + 1, length), Mode::Operand);
    else
      EvalError(kMathSignNeeded);
    return;
  }
  if (const EvalEntry* function = FindFunction(text)) {
    const int l = int(function->name.size());
    if (length < l + 1 || text[std::size_t(l)] != '(') {
      EvalError(kOpenNeeded);
      return;
    }
    const int p = FindClosingParen(text, l);
    if (p == 0) {
      EvalError(kCloseNeeded);
      return;
    }
    CheckText(SubText(text, l + 2, p - 1), Mode::Operand);
    CheckText(SubText(text, p + 1, length), Mode::Operator);
    return;
  }
  const NumberRead number = ParseNumber(text);
  if (!successFlag_) return;  // a bad number
  if (number.found) {
    CheckText(SubText(text, number.next, length), Mode::Operator);
  } else if (text[0] == 'x' || text[0] == 'X') {
    CheckText(SubText(text, 2, length), Mode::Operator);
  } else {
    EvalError(kOprNeeded);
  }
}

// Runs on past a handler's failure: the 0 pushed in its place takes part in
// what follows. A text that did not pass the check is not evaluated by the
// viewer; should one get here it fails with the check's message, and every
// branch still pushes its one value.
void Evaluator::EvalText(std::string_view text, Mode mode) {
  const int length = Length(text);
  if (length == 0) {
    if (mode == Mode::Operand) EvalError(kOprNeeded);
    return;
  }
  if (mode == Mode::Operator) {
    const EvalEntry* op = FindOperator(text);
    if (op == nullptr) {
      EvalError(kMathSignNeeded);
      return;
    }
    EvalText(SubText(text, int(op->name.size()) + 1, length), Mode::Operand);
    op->handler(*this);
    return;
  }
  if (text[0] == '(') {
    const int p = FindClosingParen(text, 1);
    if (p == 0) {
      EvalError(kOpenNeeded);
      return;
    }
    EvalText(SubText(text, 2, p - 1), Mode::Operand);
    EvalText(SubText(text, p + 1, length), Mode::Operator);
    return;
  }
  if (const EvalEntry* function = FindFunction(text)) {
    const int l = int(function->name.size());
    const int p = length > l && text[std::size_t(l)] == '(' ? FindClosingParen(text, l) : 0;
    if (p == 0) {
      EvalError(kOpenNeeded);
      return;
    }
    EvalText(SubText(text, l + 2, p - 1), Mode::Operand);
    function->handler(*this);
    EvalText(SubText(text, p + 1, length), Mode::Operator);
    return;
  }
  const NumberRead number = ParseNumber(text);
  if (number.found) {
    PushValue(number.value);
    EvalText(SubText(text, number.next, length), Mode::Operator);
  } else if (text[0] == 'x' || text[0] == 'X') {
    PushValue(argumentValue_);
    EvalText(SubText(text, 2, length), Mode::Operator);
  } else if (!IsDigit(text[0]) && text[0] != '.') {
    EvalError(kOprNeeded);  // (a bad number has already failed and pushed its 0)
  }
}

}  // namespace grani
