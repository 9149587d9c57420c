// SPDX-License-Identifier: MIT
// kalkulyator-keys as scripts use it: arguments, standard input, locale, errors.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct TRun {
  std::string Out, Err;
  int Status = -1;
};

std::string Quote(const std::string& Text) {
  std::string Quoted = "'";
  for (char C : Text) Quoted += C == '\'' ? std::string("'\\''") : std::string(1, C);
  return Quoted + "'";
}

std::string ReadFile(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream Buffer;
  Buffer << In.rdbuf();
  return Buffer.str();
}

// Runs the tool with Env (assignments for env(1)), Args, and Input on its
// standard input.
TRun RunTool(const std::string& Env, const std::vector<std::string>& Args, const std::string& Input = "") {
  // A folder of this run's own: tests run in parallel, and other checkouts
  // may be testing on the same machine.
  std::string Template = testing::TempDir() + "/kalkulyator-keys-XXXXXX";
  if (!mkdtemp(Template.data())) return {};
  const std::string Dir = Template;
  const std::string InPath = Dir + "/in", OutPath = Dir + "/out", ErrPath = Dir + "/err";
  std::ofstream(InPath, std::ios::binary) << Input;
  std::string Command = "env -u LANGUAGE " + Env + " " + Quote(KALKULYATOR_KEYS);
  for (const std::string& Arg : Args) Command += " " + Quote(Arg);
  Command += " <" + InPath + " >" + OutPath + " 2>" + ErrPath;
  const int Raw = std::system(Command.c_str());
  TRun Run;
  Run.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
  Run.Out = ReadFile(OutPath);
  Run.Err = ReadFile(ErrPath);
  std::filesystem::remove_all(Dir);
  return Run;
}

const std::string English = "LC_ALL=en_US.UTF-8";
const std::string Russian = "LC_ALL=ru_RU.UTF-8";

struct TToolCase {
  std::string Env;
  std::vector<std::string> Args;
  std::string Input;
  std::string Out;
};

void PrintTo(const TToolCase& Case, std::ostream* Out) {
  *Out << Case.Env;
  for (const std::string& Arg : Case.Args) *Out << " '" << Arg << "'";
}

class ToolPrints : public testing::TestWithParam<TToolCase> {};

TEST_P(ToolPrints, Output) {
  const TRun Run = RunTool(GetParam().Env, GetParam().Args, GetParam().Input);
  EXPECT_EQ(Run.Status, 0) << Run.Err;
  EXPECT_EQ(Run.Out, GetParam().Out);
  EXPECT_EQ(Run.Err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ToolPrints,
    testing::Values(TToolCase{Russian, {"1/8="}, "", "0,125\n"},  // locale need not be generated
                    TToolCase{English, {"1/8="}, "", "0.125\n"},
                    TToolCase{"LC_ALL= LC_NUMERIC=de_DE.UTF-8 LANG=en_US.UTF-8", {"1/8="}, "", "0,125\n"},
                    TToolCase{"LC_ALL= LC_NUMERIC= LANG=ru_RU.UTF-8", {"1/8="}, "", "0,125\n"},
                    TToolCase{
                        "-u LC_ALL -u LC_NUMERIC -u LANG", {"1/8="}, "", "0.125\n"},  // no locale at all
                    TToolCase{"LC_ALL=xx_YY.UTF-8", {"1/8="}, "", "0.125\n"},         // a locale nobody knows
                    TToolCase{"LC_ALL=ar_EG.UTF-8", {"1/8="}, "", "0\u066B125\n"},    // a non-ASCII separator
                    TToolCase{English, {"7", "+", "5", "="}, "", "12\n"},             // keys of all arguments
                    TToolCase{English, {" 2 + 3 = = "}, "", "7\n"},                   // spaces ignored
                    TToolCase{English, {""}, "", "0\n"},
                    TToolCase{Russian, {"5/0=7"}, "", "Деление на ноль!\n7\n"},
                    TToolCase{English, {"5/0==", "C"}, "", "Деление на ноль!\nДеление на ноль!\n0\n"}));

INSTANTIATE_TEST_SUITE_P(
    StandardInput, ToolPrints,
    testing::Values(TToolCase{English, {}, "1+1=\n2*3=\n", "2\n6\n"},  // each line from a fresh start
                    TToolCase{English, {}, "5+\n=\n", "5\n0\n"},
                    TToolCase{English, {}, "\n9\r\n", "0\n9\n"},  // empty lines, DOS line ends
                    TToolCase{English, {}, "8/0=\n1/4=", "Деление на ноль!\n0\n0.25\n"},
                    TToolCase{English, {}, "", ""}));

// --journal: the display, then one line for each = that showed a result.
INSTANTIATE_TEST_SUITE_P(
    Journal, ToolPrints,
    testing::Values(TToolCase{Russian, {"--journal", "2+3=="}, "", "7\n2 + 3 = 5\n2 + 5 = 7\n"},
                    TToolCase{English, {"--journal", "5/2=", "*2="}, "", "5\n5 / 2 = 2.5\n2.5 * 2 = 5\n"},
                    TToolCase{
                        English, {"--journal", "5/0=7"}, "", "Деление на ноль!\n7\n"},  // refused: no line
                    TToolCase{English, {"--journal", "12="}, "", "12\n"},               // no operator
                    TToolCase{English, {"--journal"}, "1+1=\n\n2*3=\n", "2\n1 + 1 = 2\n0\n6\n2 * 3 = 6\n"}));

// The option only as the first argument; elsewhere it is characters, and
// no key.
TEST(Tool, JournalOptionRejectsWhatIsNoKey) {
  const struct {
    std::vector<std::string> Args;
    std::string Input;
    std::string Out, ErrorPart;
  } Cases[] = {
      {{"--journal", "1+1=x"}, "", "", "argument 2, character 5: 'x'"},
      {{"1+1=", "--journal"}, "", "", "argument 2, character 3: 'j'"},
      {{"--journal", "--journal"}, "", "", "argument 2, character 3: 'j'"},
      {{"--journal"}, "1+1=\n2?\n", "2\n1 + 1 = 2\n", "line 2, character 2: '?'"},
  };
  for (const auto& Case : Cases) {
    const TRun Run = RunTool(English, Case.Args, Case.Input);
    EXPECT_EQ(Run.Status, 2);
    EXPECT_EQ(Run.Out, Case.Out);
    EXPECT_NE(Run.Err.find(Case.ErrorPart), std::string::npos) << Run.Err;
  }
}

TEST(Tool, RejectsAnythingButKeys) {
  const struct {
    std::vector<std::string> Args;
    std::string Input;
    std::string Out, ErrorPart;
  } Cases[] = {
      {{"1+2", "3.5"}, "", "", "argument 2, character 2: '.'"},
      {{"12x"}, "", "", "argument 1, character 3: 'x'"},
      {{"c"}, "", "", "argument 1, character 1: 'c'"},
      {{"1÷2"}, "", "", "argument 1, character 2: '÷'"},
      {{"\t1"}, "", "", "argument 1, character 1: '\t'"},
      {{}, "1+1=\n2*3=\n4?\n5\n", "2\n6\n", "line 3, character 2: '?'"},  // earlier lines keep their output
  };
  for (const auto& Case : Cases) {
    const TRun Run = RunTool(English, Case.Args, Case.Input);
    EXPECT_EQ(Run.Status, 2);
    EXPECT_EQ(Run.Out, Case.Out);
    EXPECT_NE(Run.Err.find(Case.ErrorPart), std::string::npos) << Run.Err;
  }
}

// An option is --help or --version alone: anything else is read as keys, so a script that passes an unknown
// option gets status 2 and no result it could take for an answer.
TEST(Tool, RejectsUnknownOptions) {
  const struct {
    std::vector<std::string> Args;
    std::string ErrorPart;
  } Cases[] = {
      {{"--bogus"}, "argument 1, character 3: 'b'"},
      {{"-z"}, "argument 1, character 2: 'z'"},
      {{"1+1=", "--help"}, "argument 2, character 3: 'h'"},  // a known option after keys
  };
  for (const auto& Case : Cases) {
    const TRun Run = RunTool(English, Case.Args);
    EXPECT_EQ(Run.Status, 2) << Case.Args[0];
    EXPECT_EQ(Run.Out, "") << Case.Args[0];
    EXPECT_NE(Run.Err.find(Case.ErrorPart), std::string::npos) << Run.Err;
  }
}

TEST(Tool, HelpAndVersion) {
  const TRun Help = RunTool(English, {"--help"});
  EXPECT_EQ(Help.Status, 0);
  EXPECT_EQ(Help.Out.rfind("Usage: kalkulyator-keys", 0), 0u);
  const TRun Version = RunTool(English, {"--version"});
  EXPECT_EQ(Version.Status, 0);
  EXPECT_EQ(Version.Out, "kalkulyator-keys 1.0.0.0\n");
}

TEST(Tool, MillionDigitLine) {
  const TRun Run =
      RunTool(English, {}, std::string(1'000'000, '9') + "+1=\n" + std::string(1'000'000, '7') + "\n");
  EXPECT_EQ(Run.Status, 0);
  EXPECT_EQ(Run.Out, "INF\n" + std::string(1'000'000, '7') + "\n");
}

}  // namespace
