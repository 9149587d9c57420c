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

#include "text_names.h"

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
// standard input; its standard output goes to Output when one is named.
TRun RunTool(const std::string& Env, const std::vector<std::string>& Args, const std::string& Input = "",
             const std::string& Output = "") {
  // A folder of this run's own: tests run in parallel, and other checkouts
  // may be testing on the same machine.
  std::string Template = testing::TempDir() + "/kalkulyator-keys-XXXXXX";
  if (!mkdtemp(Template.data())) return {};
  const std::string Dir = Template;
  const std::string InPath = Dir + "/in", OutPath = Dir + "/out", ErrPath = Dir + "/err";
  std::ofstream(InPath, std::ios::binary) << Input;
  std::string Command = "env -u LANGUAGE " + Env + " " + Quote(KALKULYATOR_KEYS);
  for (const std::string& Arg : Args) Command += " " + Quote(Arg);
  Command += " <" + InPath + " >" + (Output.empty() ? OutPath : Output) + " 2>" + ErrPath;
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

// Named by the row's place in its table and the keys of its arguments or
// its input (the same keys come in several locales).
std::string ToolName(const testing::TestParamInfo<TToolCase>& Info) {
  std::u16string Keys;
  for (const std::string& Arg : Info.param.Args)
    Keys += (Keys.empty() ? u"" : u" ") + std::u16string(Arg.begin(), Arg.end());
  if (Info.param.Args.empty()) Keys = std::u16string(Info.param.Input.begin(), Info.param.Input.end());
  return std::to_string(Info.index) + "_" + TextName(Keys);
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
                    TToolCase{English, {"5/0==", "C"}, "", "Деление на ноль!\nДеление на ноль!\n0\n"}),
    ToolName);

INSTANTIATE_TEST_SUITE_P(
    StandardInput, ToolPrints,
    testing::Values(TToolCase{English, {}, "1+1=\n2*3=\n", "2\n6\n"},  // each line from a fresh start
                    TToolCase{English, {}, "5+\n=\n", "5\n0\n"},
                    TToolCase{English, {}, "\n9\r\n", "0\n9\n"},  // empty lines, DOS line ends
                    TToolCase{English, {}, "8/0=\n1/4=", "Деление на ноль!\n0\n0.25\n"},
                    TToolCase{English, {}, "", ""}),
    ToolName);

// --journal: the display, then one line for each = that showed a result.
INSTANTIATE_TEST_SUITE_P(
    Journal, ToolPrints,
    testing::Values(TToolCase{Russian, {"--journal", "2+3=="}, "", "7\n2 + 3 = 5\n2 + 5 = 7\n"},
                    TToolCase{English, {"--journal", "5/2=", "*2="}, "", "5\n5 / 2 = 2.5\n2.5 * 2 = 5\n"},
                    TToolCase{
                        English, {"--journal", "5/0=7"}, "", "Деление на ноль!\n7\n"},  // refused: no line
                    TToolCase{English, {"--journal", "12="}, "", "12\n"},               // no operator
                    TToolCase{English, {"--journal"}, "1+1=\n\n2*3=\n", "2\n1 + 1 = 2\n0\n6\n2 * 3 = 6\n"}),
    ToolName);

// Options stand anywhere before "--"; an argument with one "-" is keys.
INSTANTIATE_TEST_SUITE_P(
    Options, ToolPrints,
    testing::Values(TToolCase{English, {"1+1=", "--journal"}, "", "2\n1 + 1 = 2\n"},  // after keys
                    TToolCase{English, {"--journal", "--journal", "2*3="}, "", "6\n2 * 3 = 6\n"},
                    TToolCase{English, {"-5="}, "", "-5\n"},
                    TToolCase{English, {"--", "--5="}, "", "-5\n"},  // after "--", keys
                    TToolCase{English, {"--journal", "--", "--1="}, "", "-1\n0 - 1 = -1\n"}),
    ToolName);

TEST(Tool, JournalOptionRejectsWhatIsNoKey) {
  const struct {
    std::vector<std::string> Args;
    std::string Input;
    std::string Out, ErrorPart;
  } Cases[] = {
      {{"--journal", "1+1=x"}, "", "", "argument 2, character 5: 'x'"},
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

// Standard output and standard error into one file, or one pipe, as a
// user's `kalkulyator-keys <sums.txt >out.txt 2>&1` does: the results of
// the lines before a bad one come before its error, in the order the lines
// were read, whether the output is a file or a pipe.
TEST(Tool, ResultsComeBeforeTheErrorInOneStream) {
  const std::string Input = "1+1=\n2*3=\n4?\n5\n";
  const std::string Expected =
      "2\n6\nkalkulyator-keys: line 3, character 2: '?' is not a key (keys are 0-9 + - * / = C and spaces "
      "are "
      "ignored)\n";
  for (const std::string Into : {" >OUT 2>&1", " 2>&1 | cat >OUT"}) {
    std::string Template = testing::TempDir() + "/kalkulyator-keys-XXXXXX";
    ASSERT_TRUE(mkdtemp(Template.data()));
    const std::string InPath = Template + "/in", OutPath = Template + "/out";
    std::ofstream(InPath, std::ios::binary) << Input;
    std::string Redirect = Into;
    Redirect.replace(Redirect.find("OUT"), 3, OutPath);
    const std::string Command =
        "env -u LANGUAGE " + English + " " + Quote(KALKULYATOR_KEYS) + " <" + InPath + Redirect;
    EXPECT_NE(std::system(Command.c_str()), -1);
    EXPECT_EQ(ReadFile(OutPath), Expected) << Into;
    std::filesystem::remove_all(Template);
  }
}

// An unknown option is an error before any key is pressed, so a script that
// passes one gets status 2 and no result it could take for an answer.
TEST(Tool, RejectsUnknownOptions) {
  const struct {
    std::vector<std::string> Args;
    std::string ErrorPart;
  } Cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"1+1=", "--bogus", "2"}, "unknown option '--bogus'"},
      {{"--5="}, "unknown option '--5='"},
      {{"--journal", "--version=2"}, "unknown option '--version=2'"},
      {{"-z"}, "argument 1, character 2: 'z'"},               // one "-": keys
      {{"--", "--journal"}, "argument 2, character 3: 'j'"},  // after "--": keys
      {{"--", "--help"}, "argument 2, character 3: 'h'"},
  };
  for (const auto& Case : Cases) {
    const TRun Run = RunTool(English, Case.Args);
    EXPECT_EQ(Run.Status, 2) << Case.Args[0];
    EXPECT_EQ(Run.Out, "") << Case.Args[0];
    EXPECT_NE(Run.Err.find(Case.ErrorPart), std::string::npos) << Run.Err;
  }
}

// --help answers wherever it stands before "--", whatever else is there.
TEST(Tool, HelpAndVersion) {
  for (const std::vector<std::string>& Args :
       std::vector<std::vector<std::string>>{{"--help"},
                                             {"1+1=", "--help"},
                                             {"--bogus", "--help"},
                                             {"12x", "--help"},
                                             {"--help", "--version"}}) {
    const TRun Help = RunTool(English, Args);
    EXPECT_EQ(Help.Status, 0) << Args[0];
    EXPECT_EQ(Help.Out.rfind("Usage: kalkulyator-keys", 0), 0u) << Args[0];
    EXPECT_EQ(Help.Err, "") << Args[0];
  }
  const TRun Version = RunTool(English, {"--version"});
  EXPECT_EQ(Version.Status, 0);
  EXPECT_EQ(Version.Out, "kalkulyator-keys 1.0.0.0\n");
}

// Output that never arrives is no success: a full disk ends the run with
// status 1 and says why, whichever way the output was asked for.
TEST(Tool, FailedWriteIsAnError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const struct {
    std::vector<std::string> Args;
    std::string Input;
  } Cases[] = {{{"1+1="}, ""}, {{}, "1+1=\n2*3=\n"}, {{"--journal", "5/0=2+2="}, ""}, {{"--help"}, ""}};
  for (const auto& Case : Cases) {
    const TRun Run = RunTool(English, Case.Args, Case.Input, "/dev/full");
    EXPECT_EQ(Run.Status, 1) << Run.Err;
    EXPECT_EQ(Run.Err, "kalkulyator-keys: the output could not be written: No space left on device\n");
  }
}

TEST(Tool, MillionDigitLine) {
  const TRun Run =
      RunTool(English, {}, std::string(1'000'000, '9') + "+1=\n" + std::string(1'000'000, '7') + "\n");
  EXPECT_EQ(Run.Status, 0);
  EXPECT_EQ(Run.Out, "INF\n" + std::string(1'000'000, '7') + "\n");
}

}  // namespace
