#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The mutation tool (scripts/mutate) on a small throw-away git repository:
which mutants it makes from a change, the equivalents it leaves out, the
sample a seed repeats, and one whole run that builds and tests each mutant."""
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "mutate")

BASE_FILES = {
    "src/sign.cpp": """\
        #include <cstdio>
        #include <cstdlib>

        int Sign(int Value) {
          if (Value == 0) return 0;
          return 1;
        }

        int main(int argc, char** argv) {
          std::printf("%d\\n", Sign(std::atoi(argv[argc - 1])));
        }
        """,
    "run.sh": """\
        #!/bin/sh
        echo start
        """,
    "style.qss": """\
        QPushButton {
          color: #ffffff;
        }
        """,
    "CMakeLists.txt": """\
        cmake_minimum_required(VERSION 3.16)
        project(tiny CXX)
        enable_testing()
        add_executable(sign src/sign.cpp)
        add_test(NAME sign_zero COMMAND sh -c "test \\"$(\\"$<TARGET_FILE:sign>\\" 0)\\" = 0")
        add_test(NAME sign_positive COMMAND sh -c "test \\"$(\\"$<TARGET_FILE:sign>\\" 5)\\" = 1")
        # A slow test that needs what a quick one sets up (as piuparts needs
        # the package built).
        add_test(NAME sign_setup COMMAND true)
        set_tests_properties(sign_setup PROPERTIES FIXTURES_SETUP signed)
        add_test(NAME sign_slow COMMAND sleep 2)
        set_tests_properties(sign_slow PROPERTIES FIXTURES_REQUIRED signed)
        """,
    "scripts/mutate-map.toml": """\
        [[cover]]
        paths = ["src/*"]
        tests = ["sign_*"]
        [[cover]]
        paths = ["run.sh", "style.qss"]
        build = false
        command = "bash run.sh >/dev/null && grep -q 'background: #000000' style.qss"
        name = "the style check"
        """,
}

# The change: every C++ and shell operator, with a comment and a blank line
# among them, and one unchanged line that has operators of its own (== above).
CHANGED_FILES = {
    "src/sign.cpp": """\
        #include <cstdio>
        #include <cstdlib>

        static int Calls = 0;
        void Count() {
          Calls = Calls + 1;
          std::fputs("counted\\n", stderr);
        }

        int Sign(int Value) {
          if (Value == 0) return 0;
          // Value != 0 && Value < 3 in a comment makes no mutant
          /* nor Value >= 2
             in a block comment */

          if (Value < 0 && Calls != 7) return -1;
          Count();
          bool Negative = false;
          return Negative ? -1 : 1;
        }

        int Larger(int Left, int Right) { return Left > Right ? Left : Right; }

        int main(int argc, char** argv) {
          std::printf("%d\\n", Sign(std::atoi(argv[argc - 1])));
          return Larger(0, 0) == Larger(argc, 1);
        }
        """,
    "run.sh": """\
        #!/bin/sh
        # a comment: exit 1 || fail
        echo start
        [ "$#" -eq 0 ] || fail "no arguments wanted"
        [ -z "$HOME" ] && exit 1
        [ "$PWD" = / ] || echo elsewhere
        [ -d / ] &&
          echo root
        for ((i = 0; i < 1; i++)); do [ "${HOME}" = x ] || :; done
        """,
    "style.qss": """\
        QPushButton {
          /* the text */
          color: #ffffff;
          background: #000000;
        }
        """,
}


def git(repo, *args):
    return subprocess.run(["git", "-C", repo, *args], check=True, capture_output=True, text=True).stdout


def write(repo, files):
    for path, text in files.items():
        full = os.path.join(repo, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as file:
            file.write(textwrap.dedent(text))


def mutate(repo, *args, check=True):
    result = subprocess.run([sys.executable, TOOL, "-C", repo, *args], capture_output=True, text=True,
                            env=dict(os.environ, BUILD_DIR="build"))
    if check and result.returncode != 0:
        raise AssertionError(f"mutate {' '.join(args)} failed:\n{result.stdout}\n{result.stderr}")
    return result


def listed(output):
    """[(id, path, line, operator, diff)] of mutate --list."""
    found = []
    for line in output.split("\n"):
        match = re.match(r"([0-9a-f]{10}) (\S+):(\d+) \[([^]]+)\] (.*)$", line)
        if match:
            found.append((match.group(1), match.group(2), int(match.group(3)), match.group(4), match.group(5)))
    return found


class TinyRepository(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.repo = cls.folder.name
        git(cls.repo, "init", "-q", "-b", "main")
        git(cls.repo, "config", "user.email", "test@example.org")
        git(cls.repo, "config", "user.name", "test")
        write(cls.repo, BASE_FILES)
        with open(os.path.join(cls.repo, ".gitignore"), "w") as file:
            file.write("/build*/\n")
        os.makedirs(os.path.join(cls.repo, "docs"))
        with open(os.path.join(cls.repo, "docs", "notes.sh"), "w") as file:
            file.write("#!/bin/sh\nexit 1\n")
        git(cls.repo, "add", "-A")
        git(cls.repo, "commit", "-qm", "base")
        git(cls.repo, "tag", "v1")
        write(cls.repo, CHANGED_FILES)
        with open(os.path.join(cls.repo, "docs", "notes.sh"), "a") as file:
            file.write("exit 2\n")
        git(cls.repo, "commit", "-qam", "change")
        cls.mutants = listed(mutate(cls.repo, "--list").stdout)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["git", "-C", cls.repo, "worktree", "prune"], check=False)
        cls.folder.cleanup()

    def operators(self, path):
        return {operator for _, where, _, operator, _ in self.mutants if where == path}

    def test_only_the_changed_lines_of_mapped_files(self):
        added = {}
        for path in CHANGED_FILES:
            diff = git(self.repo, "diff", "-U0", "v1", "HEAD", "--", path)
            added[path] = set()
            for start, count in re.findall(r"^@@ -\S+ \+(\d+)(?:,(\d+))? @@", diff, re.M):
                added[path].update(range(int(start), int(start) + int(count or 1)))
        self.assertTrue(self.mutants)
        for _, path, line, _, diff in self.mutants:
            self.assertIn(line, added[path], diff)
        # sign.cpp's line 10 (if (Value == 0)) was there before: no mutant of it.
        self.assertNotIn(10, {line for _, path, line, _, _ in self.mutants if path == "src/sign.cpp"})
        # docs/ is in no entry of the map: said, and not mutated.
        self.assertNotIn("docs/notes.sh", {path for _, path, _, _, _ in self.mutants})
        self.assertIn("not mutated (no tests for it in scripts/mutate-map.toml): docs/notes.sh",
                      mutate(self.repo, "--list").stdout)

    def test_each_operator(self):
        self.assertEqual(self.operators("src/sign.cpp"), {
            "negate condition", "swap == and !=", "swap != and ==", "swap < and <=", "swap > and >=",
            "swap && and ||", "swap false and true", "constant one off", "drop statement", "drop call",
            "return early", "swap arguments"})
        self.assertEqual(self.operators("run.sh"), {
            "exit status 0", "swap || and &&", "swap && and ||", "drop fail", "drop check", "swap test operator"})
        self.assertEqual(self.operators("style.qss"), {"drop line"})
        diffs = {diff for _, _, _, _, diff in self.mutants}
        for expected in [
                "- if (Value < 0 && Calls != 7) return -1; / + if (!(Value < 0 && Calls != 7)) return -1;",
                "- if (Value < 0 && Calls != 7) return -1; / + if (Value < 0 && Calls != 6) return -1;",
                "- Count(); / + return {}; / + Count();",
                "- Calls = Calls + 1; / + return; / + Calls = Calls + 1;",
                "- return Larger(0, 0) == Larger(argc, 1); / + return Larger(0, 0) == Larger(1, argc);",
                "- [ \"$#\" -eq 0 ] || fail \"no arguments wanted\" / + [ \"$#\" -eq 0 ]",
                "- [ \"$#\" -eq 0 ] || fail \"no arguments wanted\" / + [ \"$#\" -ne 0 ] || fail \"no arguments wanted\"",
                "- [ -z \"$HOME\" ] && exit 1 / + [ -z \"$HOME\" ] && exit 0",
                "- [ \"$PWD\" = / ] || echo elsewhere / + [ \"$PWD\" != / ] || echo elsewhere",
                "- [ -d / ] && / + [ -d / ] ||",  # an operator at the end of its line
                "- for ((i = 0; i < 1; i++)); do [ \"${HOME}\" = x ] || :; done / "
                "+ for ((i = 0; i < 1; i++)); do [ \"${HOME}\" != x ] || :; done",
                "- background: #000000;"]:
            self.assertIn(expected, diffs)
        # No swap of two equal arguments, no drop of a return.
        self.assertFalse([diff for diff in diffs if "Larger(0, 0) ==" in diff.split(" / + ")[-1]
                          and "Larger(0, 0) == Larger" not in diff.split(" / + ")[-1]])
        self.assertFalse([diff for diff in diffs if diff == "- return Larger(0, 0) == Larger(argc, 1);"])
        # An arithmetic (( )) assigns with =: no test operator there.
        self.assertFalse([diff for diff in diffs if "for ((i != 0" in diff])
        # Larger(int Left, int Right) is a parameter list: not swapped.
        self.assertFalse([diff for diff in diffs if "Larger(int Right" in diff])

    def test_comments_and_blank_lines_are_left(self):
        lines = {(path, line) for _, path, line, _, _ in self.mutants}
        for path, line in [("src/sign.cpp", 11), ("src/sign.cpp", 12), ("src/sign.cpp", 13), ("src/sign.cpp", 14),
                           ("run.sh", 2), ("style.qss", 2)]:
            self.assertNotIn((path, line), lines)

    def test_equivalents_are_left_out(self):
        ident, path, _, _, diff = self.mutants[0]
        equivalents = os.path.join(self.repo, "scripts", "mutate-equivalents")
        try:
            with open(equivalents, "w") as file:
                file.write(f"# a comment\n{ident} {path} nothing can tell it apart\n")
            result = mutate(self.repo, "--list")
            self.assertNotIn(ident, {found[0] for found in listed(result.stdout)})
            self.assertEqual(len(listed(result.stdout)), len(self.mutants) - 1)
            self.assertIn("1 equivalent ones left out", result.stdout)
            with open(equivalents, "w") as file:
                file.write(f"{ident} {path}\n")  # no reason
            result = mutate(self.repo, "--list", check=False)
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("not 'ID PATH REASON'", result.stderr)
        finally:
            os.remove(equivalents)

    def test_a_seed_repeats_its_sample(self):
        first = mutate(self.repo, "--list", "--mutants", "4", "--seed", "7").stdout
        self.assertIn("a sample of 4, seed 7 (SEED=7 repeats it)", first)
        self.assertEqual(len(listed(first)), 4)
        self.assertEqual(first, mutate(self.repo, "--list", "--mutants", "4", "--seed", "7").stdout)
        others = {tuple(listed(mutate(self.repo, "--list", "--mutants", "4", "--seed", str(seed)).stdout))
                  for seed in range(8, 13)}
        self.assertGreater(len(others | {tuple(listed(first))}), 1)
        # A mutant of the sample entered as equivalent since: the same sample,
        # that one skipped.
        ident, path, _, _, _ = listed(first)[0]
        equivalents = os.path.join(self.repo, "scripts", "mutate-equivalents")
        try:
            with open(equivalents, "w") as file:
                file.write(f"{ident} {path} nothing can tell it apart\n")
            again = mutate(self.repo, "--list", "--mutants", "4", "--seed", "7").stdout
        finally:
            os.remove(equivalents)
        self.assertEqual(listed(again), listed(first)[1:])
        self.assertIn(f"skipped, equivalent: {ident} {path}:", again)
        self.assertIn("(nothing can tell it apart)", again)
        unseeded = mutate(self.repo, "--list", "--mutants", "4").stdout
        seed = re.search(r"seed (\d+) \(SEED=\1 repeats it\)", unseeded).group(1)
        self.assertEqual(listed(unseeded), listed(mutate(self.repo, "--list", "--mutants", "4", "--seed", seed).stdout))

    def test_ids_choose_the_mutants(self):
        chosen = [self.mutants[0][0], self.mutants[-1][0]]
        result = mutate(self.repo, "--list", "--ids", ",".join(chosen))
        self.assertEqual([found[0] for found in listed(result.stdout)], chosen)
        result = mutate(self.repo, "--list", "--ids", "0123456789", check=False)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("no mutant 0123456789", result.stderr)

    def test_a_whole_run(self):
        """Each mutant built and tested in a reused worktree, and the table."""
        expected = {
            "- if (Value < 0 && Calls != 7) return -1; / + if (Value < 0 && Calls == 7) return -1;": "survived",
            "- if (Value < 0 && Calls != 7) return -1; / + if (!(Value < 0 && Calls != 7)) return -1;": "killed",
            "- background: #000000;": "killed",
            "- [ -z \"$HOME\" ] && exit 1 / + :": "survived",
            "- std::fputs(\"counted\\n\", stderr); / + std::fputs(stderr, \"counted\\n\");": "failed to build",
        }
        chosen = [mutant for mutant in self.mutants if mutant[4] in expected]
        self.assertEqual(len(chosen), len(expected), [mutant[4] for mutant in self.mutants])
        kept = {mutant[0] for mutant in chosen}
        equivalents = os.path.join(self.repo, "scripts", "mutate-equivalents")
        try:
            with open(equivalents, "w") as file:
                for ident, path, _, _, _ in self.mutants:
                    if ident not in kept:
                        file.write(f"{ident} {path} left out of this test\n")
            result = mutate(self.repo, "--jobs", "2")
        finally:
            os.remove(equivalents)
        with open(os.path.join(self.repo, "build", "mutate", "report.md"), encoding="utf-8") as file:
            report = file.read()
        self.assertIn(report.strip(), result.stdout)
        rows = {row.split(" | ")[0].strip("| "): row for row in report.split("\n") if re.match(r"\| [0-9a-f]{10} ", row)}
        self.assertEqual(set(rows), kept)
        outcome = {ident: row.split(" | ")[3] for ident, row in rows.items()}
        by = {ident: row.split(" | ")[4] for ident, row in rows.items()}
        for ident, path, line, operator, diff in chosen:
            with open(os.path.join(self.repo, "build", "mutate", "logs", f"{ident}.log"), encoding="utf-8") as file:
                self.assertEqual(outcome[ident], expected[diff], f"{diff}\n{file.read()}\n{result.stdout}")
            if expected[diff] == "survived":
                self.assertIn(f"    {ident} {path}:{line} [{operator}]\n      {diff.split(' / ')[0]}", report)
            if expected[diff] == "survived" and path.endswith(".cpp"):
                # Every test ran, the fixture's set-up once, not again for the slow test.
                with open(os.path.join(self.repo, "build", "mutate", "logs", f"{ident}.log"), encoding="utf-8") as file:
                    log = file.read()
                self.assertEqual(len(re.findall(r"Test +#\d+: sign_setup ", log)), 1, log)
                self.assertRegex(log, r"Test +#\d+: sign_slow \.+ +Passed")
            if diff == "- background: #000000;":
                self.assertEqual(by[ident], "the style check")
            elif expected[diff] == "killed":
                self.assertTrue(by[ident].startswith("sign_"), by[ident])
        self.assertIn("mutants: 5; 2 killed, 2 survived, 0 timed out, 1 failed to build", report)
        self.assertRegex(report, r"\d+\.\d s a mutant on average")
        # The worktrees are kept and clean: each file as HEAD has it.
        for tree in ("wt-1", "wt-2"):
            path = os.path.join(self.repo, "build", "mutate", tree)
            self.assertEqual(git(path, "status", "--porcelain", "--untracked-files=no"), "")


if __name__ == "__main__":
    unittest.main()
