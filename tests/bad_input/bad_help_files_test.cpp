// Bad help texts, given to both readers through the programs: helpview with
// the file on its command line (50 lines of 30 characters) and the modeler's
// help window on its "phelp.hlp" (50 lines of 52). What each keeps, shows in
// its first row, and how it ends.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "platform/keys.h"
#include "tests/bad_input/bad_input_support.h"

namespace grani::bad_input {
namespace {

struct Row {
  const char* what;
  std::optional<std::string> bytes;  // none: the file does not exist
  int lines;                         // kept by either reader
  const char* first30;               // line 1 as helpview keeps it
  const char* first52;               // line 1 as the modeler's window keeps it
  int helpviewExit;
};

std::string NoLineEnds() {
  std::string s;
  for (int i = 0; s.size() < 200; ++i) s += char('a' + i % 26);
  return s;
}

std::vector<Row> Rows() {
  return {
      {"a missing file", std::nullopt, 0, "", "", 2},
      {"an empty file", "", 0, "", "", 0},
      {"a 10 MB file", TenMegabyteHelp(), 50, "line 1", "line 1", 0},
      {"binary junk", BinaryJunk(5000), -1, nullptr, nullptr, 0},
      {"no line ends", NoLineEnds(), 1, "abcdefghijklmnopqrstuvwxyzabcd",
       "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", 0},
  };
}

using BadHelpFile = InFolder<Row>;

void PrintTo(const Row& row, std::ostream* os) { *os << row.what; }

TEST_P(BadHelpFile, Helpview) {
  const Row& row = GetParam();
  if (row.bytes) folder_.Write("bad.hlp", *row.bytes);
  ProgramRun<HelpView> run("wait 200\nshot shown\nkey Down\nkey Esc\nwait 200\n",
                           {.folder = folder_.path(), .args = {"bad.hlp"}});
  const RunOutcome outcome = run.Run();
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Exited) << row.what;
  EXPECT_EQ(outcome.exitCode, row.helpviewExit) << row.what;
  if (row.helpviewExit != 0) {
    // The report is all there is: the window never shows.
    EXPECT_EQ(run.out.str(), "cannot read help file bad.hlp (I/O error 2)\n") << row.what;
    return;
  }
  const HelpList& list = run.program->List();
  EXPECT_LE(list.LineCount(), 50) << row.what;
  for (const std::string& line : list.HelpLines()) EXPECT_LE(line.size(), 30u) << row.what;
  if (row.lines < 0) return;  // junk: only the limits hold
  EXPECT_EQ(list.LineCount(), row.lines) << row.what;
  if (row.lines > 0) {
    EXPECT_EQ(list.HelpLine(1), row.first30) << row.what;
    EXPECT_EQ(TextAt(run.Shot("shown"), 20, 30, 30, 15), std::string(row.first30).append(30 - strlen(row.first30), ' '))
        << row.what;
  }
  EXPECT_EQ(list.CurrentLine(), std::min(2, std::max(1, row.lines))) << row.what;
}

TEST_P(BadHelpFile, ModelerHelpWindow) {
  const Row& row = GetParam();
  if (row.bytes) folder_.Write("phelp.hlp", *row.bytes);
  ProgramRun<Modeler> run("wait 50\n" + menu::HelpWindow() + "wait 200\nshot shown\nkey Down\nkey Esc\nwait 300\n",
                          {.folder = folder_.path()});
  ASSERT_EQ(run.Run().kind, RunOutcome::Kind::Running) << row.what;  // the editor runs on
  const HelpWindow& help = run.program->help;
  ASSERT_TRUE(help.opened()) << row.what;
  EXPECT_TRUE(help.helpClosed() || help.helpKey() == keys::Esc.ascii) << row.what;
  EXPECT_LE(help.helpLineCount(), 50) << row.what;
  for (const std::string& line : help.helpLines()) EXPECT_LE(line.size(), 52u) << row.what;
  if (row.lines < 0) return;
  EXPECT_EQ(help.helpLineCount(), row.lines) << row.what;
  if (row.lines > 0) {
    EXPECT_EQ(help.helpLines()[0], row.first52) << row.what;
    EXPECT_EQ(TextAt(run.Shot("shown"), 100, 100, 52, 15),
              std::string(row.first52).append(52 - strlen(row.first52), ' '))
        << row.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, BadHelpFile, ::testing::ValuesIn(Rows()), RowName<Row>);

}  // namespace
}  // namespace grani::bad_input
