// The formula evaluator: values of well-formed formulas (right grouping, no
// precedence), the check's failures with their texts, failures that only the
// evaluation finds, the text operations, and the longest and deepest formulas
// a 255-character text allows.
#include "viewer/formula/expression/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace grani {
namespace {

struct ValueCase {
  const char* formula;
  int16_t x;
  double expected;
};

// Each row: the formula as typed, x, its value there.
constexpr ValueCase kValues[] = {
    {"x", 7, 7},
    {"X+1", 7, 8},
    {"2*3+4", 0, 14},  // 2 * (3 + 4)
    {"(2*3)+4", 0, 10},
    {"8-2-1", 0, 7},  // 8 - (2 - 1)
    {"8/4/2", 0, 4},  // 8 / (4 / 2)
    {"2^3^2", 0, 512},
    {"1+2*3", 0, 7},
    {"x*x+1", 2, 6},  // 2 * (2 + 1)
    {"sin(x)*2", 1, 2 * 0.8414709848078965},
    {"2*sin(x)+1", 1, 2 * (0.8414709848078965 + 1)},
    {"sin(cos(x))", 1, 0.5143952585235492},
    {"((x))", -3, -3},
    {"5.", 0, 5},
    {".5", 0, 0.5},
    {".", 0, 0},
    {"007", 0, 7},
    {"12.25*x", 4, 49},
    {"(0-2)^3", 0, 8},  // the base's sign is dropped
    {"(0-2)^2", 0, 4},
    {"abs(0-x)", -5, 5},
    {"abs(0-x)", 5, 5},
    {"0-x", 9, -9},
    {"tan(x)", 1, 1.5574077246549023},
    {"ln(x)", 1, 0},
    {"ln(x)", 3, 1.0986122886681098},
    {"x^5", 100, 1e10},
};

TEST(Evaluator, ValuesOfWellFormedFormulas) {
  Evaluator e;
  for (const ValueCase& c : kValues) {
    SCOPED_TRACE(std::string(c.formula) + " at x = " + std::to_string(c.x));
    e.SetCurrentExpression(c.formula);
    ASSERT_TRUE(e.CheckCurrentExpression()) << e.FirstError();
    const Evaluation r = e.EvaluateAt(c.x);
    EXPECT_TRUE(r.ok) << e.FirstError();
    EXPECT_NEAR(r.value, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected)));
    EXPECT_EQ(e.StackDepth(), 0u);
  }
}

struct FailureCase {
  const char* formula;
  const char* message;
};

// Each row: a formula the check refuses and the text of its first failure.
constexpr FailureCase kCheckFailures[] = {
    {"sin x", "\"(\" needed"},
    {"sinx", "\"(\" needed"},
    {"sinh(x)", "\"(\" needed"},  // "sin" is found, then comes "h"
    {"sin(x", "\")\" needed"},
    {"SIN(x)", "opr needed"},  // names are case-sensitive
    {"", "opr needed"},
    {"()", "opr needed"},
    {"x+", "opr needed"},
    {"-x", "opr needed"},  // no unary minus: 0-x negates
    {"esc", "opr needed"},  // what the prompt returns on Esc
    {")", "opr needed"},
    {"x + 1", "math sign needed"},
    {"2x", "math sign needed"},
    {"x)", "math sign needed"},
    {"xx", "math sign needed"},
    {"1e5", "math sign needed"},  // the number ends before the e
    {"2(x)", "sign needed"},
    {"(x", "\"(\" needed"},
    {"x+(x", "\"(\" needed"},
    {"1.2.3", "bad number"},
    {"x+..", "bad number"},
};

TEST(Evaluator, CheckFailuresAndTheirTexts) {
  Evaluator e;
  for (const FailureCase& c : kCheckFailures) {
    SCOPED_TRACE(c.formula);
    e.SetCurrentExpression(c.formula);
    EXPECT_FALSE(e.CheckCurrentExpression());
    EXPECT_FALSE(e.SuccessFlag());
    EXPECT_EQ(e.FirstError(), c.message);
  }
  // Nothing of a failed pass survives into the next one.
  e.SetCurrentExpression("x+1");
  EXPECT_TRUE(e.CheckCurrentExpression());
  EXPECT_EQ(e.FirstError(), "");
}

struct EvalFailureCase {
  const char* formula;
  int16_t x;
  const char* message;
};

// Each row: a formula that passes the check but fails at this x.
constexpr EvalFailureCase kEvalFailures[] = {
    {"1/(x-x)", -100, "division by zero"},
    {"1/(x-x)", 0, "division by zero"},
    {"1/(x-x)", 60, "division by zero"},
    {"0^2", 0, "division by zero"},
    {"x^2", 0, "division by zero"},
    {"ln(x)", 0, "ln doesnt exist !"},
    {"ln(x)", -20, "ln doesnt exist !"},
    {"x^200", 100, "result out of range"},    // 1e400 is beyond the reals
    {"x^x^x", 100, "result out of range"},
    {"ln(0-1)+5", 0, "ln doesnt exist !"},  // the pass goes on with 0 in its place
};

TEST(Evaluator, FailuresFoundOnlyByTheEvaluation) {
  Evaluator e;
  for (const EvalFailureCase& c : kEvalFailures) {
    SCOPED_TRACE(std::string(c.formula) + " at x = " + std::to_string(c.x));
    e.SetCurrentExpression(c.formula);
    ASSERT_TRUE(e.CheckCurrentExpression()) << e.FirstError();
    EXPECT_FALSE(e.EvaluateAt(c.x).ok);
    EXPECT_EQ(e.FirstError(), c.message);
  }
  // The same text succeeds again where it is defined.
  e.SetCurrentExpression("ln(x)");
  ASSERT_TRUE(e.CheckCurrentExpression());
  EXPECT_TRUE(e.EvaluateAt(20).ok);
}

TEST(Evaluator, HandlerFailureLeavesZeroInPlaceOfItsResult) {
  Evaluator e;
  e.SetCurrentExpression("ln(0-1)+5");
  ASSERT_TRUE(e.CheckCurrentExpression());
  const Evaluation r = e.EvaluateAt(0);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.value, 5);  // 0 + 5: one value left, nothing read past the stack
  EXPECT_EQ(e.StackDepth(), 0u);
}

TEST(Evaluator, LongestFormulaAndDeepestNesting) {
  Evaluator e;
  // 128 operands: more than the stack's 100 slots, all on it before the
  // first "+" runs.
  std::string chain = "1";
  while (chain.size() < 255) chain += "+1";
  ASSERT_EQ(chain.size(), 255u);
  e.SetCurrentExpression(chain);
  ASSERT_TRUE(e.CheckCurrentExpression()) << e.FirstError();
  Evaluation r = e.EvaluateAt(0);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.value, 128);

  // 127 parentheses around x: the deepest nesting 255 characters allow.
  const std::string nested = std::string(127, '(') + "x" + std::string(127, ')');
  ASSERT_EQ(nested.size(), 255u);
  e.SetCurrentExpression(nested);
  ASSERT_TRUE(e.CheckCurrentExpression()) << e.FirstError();
  r = e.EvaluateAt(-42);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.value, -42);

  // Nested calls: 42 of "abs(" and the argument 0-x within 255 characters.
  std::string calls;
  for (int i = 0; i < 42; ++i) calls += "abs(";
  calls += "0-x" + std::string(42, ')');
  e.SetCurrentExpression(calls);
  ASSERT_TRUE(e.CheckCurrentExpression()) << e.FirstError();
  EXPECT_EQ(e.EvaluateAt(17).value, 17);

  // A longer text is cut to 255 characters: here one ")" short.
  e.SetCurrentExpression(std::string(128, '(') + "x" + std::string(128, ')'));
  EXPECT_EQ(e.CurrentExpression().size(), 255u);
  EXPECT_FALSE(e.CheckCurrentExpression());
  EXPECT_EQ(e.FirstError(), "\"(\" needed");
}

// A random well-formed formula of at most `budget` characters.
std::string RandomFormula(std::mt19937& rng, int budget) {
  static const char* const kOperands[] = {"x", "X", "7", ".5", "12.", "003"};
  static const char* const kOperators[] = {"+", "-", "*", "/", "^"};
  static const char* const kFunctions[] = {"sin", "cos", "tan", "abs", "ln"};
  const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  std::string operand;
  const int kind = budget > 12 ? pick(4) : 0;
  if (kind == 1) {
    operand = "(" + RandomFormula(rng, budget / 2 - 2) + ")";
  } else if (kind == 2) {
    operand = std::string(kFunctions[pick(5)]) + "(" + RandomFormula(rng, budget / 2 - 5) + ")";
  } else {
    operand = budget >= 3 ? kOperands[pick(6)] : "x";
  }
  const int rest = budget - int(operand.size()) - 1;
  if (rest < 1 || pick(3) == 0) return operand;
  return operand + kOperators[pick(5)] + RandomFormula(rng, rest);
}

// Every well-formed formula passes the check and leaves exactly one value;
// random texts over the formula's alphabet never read or write outside the
// stack, and a text that passes leaves one value too.
TEST(Evaluator, PassesKeepTheStackBalanced) {
  std::mt19937 rng(1234);
  Evaluator e;
  for (int i = 0; i < 2000; ++i) {
    const std::string formula = RandomFormula(rng, 255);
    ASSERT_LE(formula.size(), 255u);
    e.SetCurrentExpression(formula);
    ASSERT_TRUE(e.CheckCurrentExpression()) << formula << ": " << e.FirstError();
    for (int16_t x : {int16_t(-100), int16_t(0), int16_t(60)}) {
      e.EvaluateAt(x);
      ASSERT_EQ(e.StackDepth(), 0u) << formula;
    }
  }
  const std::string alphabet = "x()+-*/^.0123456789sincotabl X";
  int passed = 0;
  for (int i = 0; i < 20000; ++i) {
    std::string text(rng() % 40, ' ');
    for (char& c : text) c = alphabet[rng() % alphabet.size()];
    e.SetCurrentExpression(text);
    if (!e.CheckCurrentExpression()) continue;
    ++passed;
    e.EvaluateAt(int16_t(rng() % 201) - 100);
    ASSERT_EQ(e.StackDepth(), 0u) << text;
  }
  EXPECT_GT(passed, 0);
}

TEST(Evaluator, TablesInRegistrationOrderWithTheirLimits) {
  Evaluator e;
  std::string ops, fns;
  for (const EvalEntry& entry : e.OperatorTable()) ops += entry.name + " ";
  for (const EvalEntry& entry : e.FunctionTable()) fns += entry.name + " ";
  EXPECT_EQ(ops, "+ - * / ^ ");
  EXPECT_EQ(fns, "sin cos tan abs ln ");

  const EvalHandler keep = [](Evaluator&) {};
  EXPECT_TRUE(e.RegisterFunction("a_name_longer_than_twenty_five", keep));
  EXPECT_EQ(e.FunctionTable().back().name, "a_name_longer_than_twenty");
  while (e.FunctionTable().size() < 100) ASSERT_TRUE(e.RegisterFunction("f", keep));
  EXPECT_FALSE(e.RegisterFunction("g", keep));
  EXPECT_EQ(e.FunctionTable().size(), 100u);
}

TEST(Evaluator, TextOperations) {
  // SubText: to lowered to the length, empty beyond it.
  EXPECT_EQ(Evaluator::SubText("sin(x)", 5, 5), "x");
  EXPECT_EQ(Evaluator::SubText("sin(x)", 4, 99), "(x)");
  EXPECT_EQ(Evaluator::SubText("sin(x)", 7, 9), "");
  EXPECT_EQ(Evaluator::SubText("sin(x)", 3, 2), "");

  // FindClosingParen: the position of the matching ")", 0 when none.
  EXPECT_EQ(Evaluator::FindClosingParen("(x+(1))*2", 1), 7);
  EXPECT_EQ(Evaluator::FindClosingParen("sin((x))", 3), 8);
  EXPECT_EQ(Evaluator::FindClosingParen("((x)", 1), 0);

  Evaluator e;
  // FindFunction / FindOperator: the first entry whose name begins the text.
  ASSERT_NE(e.FindFunction("sinh(x)"), nullptr);
  EXPECT_EQ(e.FindFunction("sinh(x)")->name, "sin");
  EXPECT_EQ(e.FindFunction("Sin(x)"), nullptr);
  EXPECT_EQ(e.FindFunction("l"), nullptr);  // shorter than every name
  ASSERT_NE(e.FindOperator("^2"), nullptr);
  EXPECT_EQ(e.FindOperator("^2")->name, "^");
  EXPECT_EQ(e.FindOperator("x"), nullptr);

  // ParseNumber: the run of digits and points; signs and exponents end it.
  struct {
    const char* text;
    bool found;
    double value;
    int next;
  } const numbers[] = {
      {"12.5+x", true, 12.5, 5}, {"5.", true, 5, 3},   {".5)", true, 0.5, 3},
      {".x", true, 0, 2},        {"007", true, 7, 4},  {"1e5", true, 1, 2},
      {"x1", false, 0, 1},       {"-1", false, 0, 1},  {"", false, 0, 1},
  };
  for (const auto& n : numbers) {
    SCOPED_TRACE(n.text);
    const NumberRead r = e.ParseNumber(n.text);
    EXPECT_EQ(r.found, n.found);
    if (r.found) {
      EXPECT_EQ(r.value, n.value);
    }
    EXPECT_EQ(r.next, n.next);
  }
  EXPECT_TRUE(e.SuccessFlag());
  EXPECT_FALSE(e.ParseNumber("1.2.3").found);
  EXPECT_FALSE(e.SuccessFlag());
  EXPECT_EQ(e.FirstError(), "bad number");
}

}  // namespace
}  // namespace grani
