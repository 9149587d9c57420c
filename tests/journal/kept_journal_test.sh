#!/bin/bash
# SPDX-License-Identifier: MIT
# The journal kept across runs, through the real program and real files
# under Xvfb, keys pressed by xdotool, the display read back with xclip,
# and each fault made for real:
#   kills        kill -9 at random moments while keys are pressed, each
#                followed by a start that must show the newest kept result
#                and a file that must hold every result that was shown;
#   two          two programs pressing keys at once, on two X servers;
#   race         four writers appending as fast as they can, so that the
#                file is written anew at its cap again and again under them
#                (the window's own storage, driven by journal-append-stress);
#   bad-files    a torn, damaged, binary, huge, newer, foreign file, a
#                folder, a symlink, a pipe at the journal's place;
#   full-disk    a full file system (a small tmpfs: root only);
#   read-only    a read-only home, and a missing one.
# Usage: kept_journal_test.sh KALKULYATOR OUTPUT_DIR CASE [STRESS]
# shellcheck disable=SC2016
set -euo pipefail

kalkulyator=$(realpath -m "$1")
out=$2
case=$3
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/core* "$out"/crash.txt
log="$out/program.log"
: >"$log"

here=$(dirname "$0")
# shellcheck source=tests/lib/session.sh
source "$here/../lib/session.sh"
# shellcheck source=tests/lib/display.sh
source "$here/../lib/display.sh"
show_on_failure "kalkulyator's output" 'tail -n 40 "$log"'
show_on_failure "the journal's file" '[ -f "$file" ] && tail -n 20 "$file" || ls -la "$(dirname "$file")"'
session_start
# An X server whose last client leaves resets itself, and a client that
# connects meanwhile is refused: here the program is killed again and again,
# and xdotool's search for the next one came in such a moment ("Can't open
# display", once in a few runs). A client held for the whole test keeps the
# server as it is.
start_held_x_server() {
  start_x_server 640x480
  xdotool sleep 100000 &
  session_track $!
}
start_held_x_server
# A session bus of the test's own, as a desktop has: without one, libdbus
# launches a bus through the X server (dbus-launch --autolaunch) at a start,
# outside the test's watch (one start of a run without a bus showed no
# window for 20 s).
start_session_bus bare
state="$session_dir/state"
export XDG_STATE_HOME=$state
file="$state/kalkulyator/journal.txt"
header="kalkulyator journal 1"

# Starts the program with the environment's variables $@; waits for its
# window and gives it the keyboard.
start_program() {
  (run_with_core_dumps env "$@" "$kalkulyator") >>"$log" 2>&1 &
  app=$!
  session_track "$app"
  watch_app "$app"
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$app" --classname kalkulyator | head -1) ||
    fail "the window did not appear"
  xdotool windowfocus --sync "$window"
}
kill_program() {
  watch_app ""
  kill -KILL "$app"
  wait "$app" 2>/dev/null || true
  session_forget "$app"
}
close_program() {
  watch_app ""
  stop_process "$app"
  session_forget "$app"
}
# Types keys into the focused window.
type_keys() { xdotool type --delay 1 "$1"; }
# Up on the display shows the newest journal line's result, $1.
expect_newest() {
  xdotool key Up
  expect_display "$1"
  xdotool key Escape
}
# How many times the program has said on its log that the journal is kept
# in memory only.
times_said() { grep -c 'the journal is kept in memory only' "$log" || true; }

# The results of lines "N + 1 = N+1", read the strict way: a header first,
# then only such lines, each with its sum right, times in order, the file
# ended by a line's end. Prints the Ns.
read_counting_lines() {
  [ -f "$file" ] || return 0
  [ -z "$(tail -c 1 "$file")" ] || fail "the file ends within a line"
  awk -v header="$header" '
    NR == 1 { if ($0 != header) { print "line 1 is not the header: " $0 > "/dev/stderr"; exit 1 } next }
    !/^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]\.[0-9][0-9][0-9]Z [0-9]+ \+ 1 = [0-9]+$/ ||
      $6 != $2 + 1 || $1 < time { print "line " NR " is wrong: " $0 > "/dev/stderr"; exit 1 }
    { time = $1; print $2 }' "$file" || fail "the file does not read"
}

# A tmpfs mounted at $1 with options $2, unmounted when the test ends.
mounted=""
mount_for_test() {
  mount -t tmpfs -o "$2" tmpfs "$1" || return 1
  mounted=$1
  trap 'umount "$mounted" 2>/dev/null; session_stop' EXIT
}

kept_count_is() { [ "$(read_counting_lines | wc -l)" = "$1" ]; }

# kill -9 while keys are pressed. Each round types "N+1=" for the next few
# N (1, 2, 3, ...), waits until the display shows the last of them, types
# a few more and kills the program at a random moment. The file must then
# hold exactly 1 .. M for some M: every result that was shown (M at least
# the one seen), none lost or torn, none out of order; the next start
# must show M with Up.
case_kills() {
  local rounds=${KEPT_JOURNAL_KILLS:-200} next=1 shown=0 round keys i kept count last typer
  for ((round = 1; round <= rounds; round++)); do
    start_program
    kept=$(read_counting_lines)
    count=$(grep -c . <<<"$kept" || true)
    last=$(tail -n 1 <<<"$kept")
    [ "$count" -ge "$shown" ] && [ "${last:-0}" = "$count" ] ||
      fail "round $round: the file holds $count lines ending in ${last:-none}, not 1 .. N with N >= $shown"
    [ "$count" = 0 ] || expect_newest $((last + 1))
    next=$((count + 1))
    keys=""
    for ((i = 0; i < 1 + RANDOM % 4; i++)); do keys+="$next+1="; next=$((next + 1)); done
    type_keys "$keys"
    expect_display "$next"
    shown=$((next - 1))
    keys=""
    for ((i = 0; i < RANDOM % 6; i++)); do keys+="$((next + i))+1="; done
    type_keys "$keys" &
    typer=$!
    sleep "0.0$((RANDOM % 60))"
    kill_program
    wait "$typer" || true
  done
  echo "$rounds kills, $(read_counting_lines | wc -l) results kept, every shown one among them"
}

# Two programs, each on its own X server, typing at the same time into the
# same journal: A's results 100001 +1, B's 200001 +1. The file must hold
# every line of both, each program's in its order, the two interleaved in
# the order made (the times never go back); then both repeat "=" until the
# file has been written anew past its cap, and each one's newest lines must
# still be there, with nothing of the last 1,000 missing.
case_two() {
  local d1=$DISPLAY d2 a b keys_a="" keys_b="" i typer_a typer_b first step newest
  rm "$session_dir/display"  # the first server's: the second one's number comes there
  start_held_x_server
  d2=$DISPLAY
  DISPLAY=$d1 start_program
  a=$app
  DISPLAY=$d2 start_program
  b=$app
  for ((i = 1; i <= 300; i++)); do
    keys_a+="$((100000 + i))+1="
    keys_b+="$((200000 + i))+1="
  done
  # Both typers say they are ready and start together: neither can be done
  # before the other has begun, however busy the machine.
  (touch "$session_dir/ready-a" && until [ -e "$session_dir/go" ]; do sleep 0.01; done &&
    DISPLAY=$d1 type_keys "$keys_a") &
  typer_a=$!
  (touch "$session_dir/ready-b" && until [ -e "$session_dir/go" ]; do sleep 0.01; done &&
    DISPLAY=$d2 type_keys "$keys_b") &
  typer_b=$!
  wait_until 20 test -e "$session_dir/ready-a" -a -e "$session_dir/ready-b" || fail "the typers did not start"
  touch "$session_dir/go"
  wait "$typer_a" "$typer_b"
  # Thousands of keys: each program is done once its last line is kept.
  wait_until 120 grep -q ' = 100301$' "$file" || fail "A's last result was not kept"
  wait_until 120 grep -q ' = 200301$' "$file" || fail "B's last result was not kept"
  DISPLAY=$d1 expect_display 100301
  DISPLAY=$d2 expect_display 200301
  read_counting_lines >"$out/both"
  [ "$(grep -c '^1' "$out/both")" = 300 ] && [ "$(grep -c '^2' "$out/both")" = 300 ] ||
    fail "the file holds $(grep -c '^1' "$out/both") of A's 300 lines and $(grep -c '^2' "$out/both") of B's"
  grep '^1' "$out/both" | sort -c -n && grep '^2' "$out/both" | sort -c -n || fail "a program's lines are out of order"
  # Interleaved: the programs wrote at once, neither after the other.
  [ "$(head -n 300 "$out/both" | grep -c '^2')" -gt 0 ] || fail "B's lines all came after A's: nothing was at once"
  # Past the cap: "=" again and again, $presses times each, so that the
  # file is written anew at its cap at least once while the other program
  # appends. A's lines are "1 + K = K+1" for K = 1, 2, 3, ..., B's
  # "2 + K = K+2" for K = 1, 3, 5, ...
  local presses=3000
  DISPLAY=$d1 xdotool key Escape
  DISPLAY=$d2 xdotool key Escape
  DISPLAY=$d1 type_keys "1+1"
  DISPLAY=$d2 type_keys "2+1"
  DISPLAY=$d1 type_keys "$(printf '=%.0s' $(seq $presses))" &
  typer_a=$!
  DISPLAY=$d2 type_keys "$(printf '=%.0s' $(seq $presses))" &
  wait "$typer_a" "$!"
  wait_until 120 grep -q "^[^ ]* 1 + $presses = " "$file" || fail "A's last result was not kept"
  wait_until 120 grep -q "^[^ ]* 2 + $((2 * presses - 1)) = " "$file" || fail "B's last result was not kept"
  DISPLAY=$d1 expect_display $((presses + 1))
  DISPLAY=$d2 expect_display $((2 * presses + 1))
  local lines
  lines=$(($(wc -l <"$file") - 1))
  [ "$lines" -ge 1000 ] && [ "$lines" -lt $((2 * presses)) ] || fail "the file has $lines lines: it was not written anew at its cap"
  # The newest line of each; and each one's lines in the file run on
  # without a gap to its newest.
  # (first operand, step, newest K)
  for who in "1 1 $presses" "2 2 $((2 * presses - 1))"; do
    read -r first step newest <<<"$who"
    tail -n +2 "$file" | awk -v p="$first" '$2 == p && $3 == "+" { print $4 }' >"$out/run$first"
    [ "$(tail -n 1 "$out/run$first")" = "$newest" ] || fail "program $first's newest line is not in the file"
    awk -v step="$step" 'NR > 1 && $1 != prev + step { exit 1 } { prev = $1 }' "$out/run$first" ||
      fail "program $first's lines have a gap"
  done
  app=$a
  DISPLAY=$d1 close_program
  app=$b
  DISPLAY=$d2 close_program
  start_program
  expect_newest "$(tail -n 1 "$file" | awk '{ print $6 }')"
  close_program
  echo "two programs: both kept, $lines lines after the rewrite at the cap"
}

# Four writers at once, 20,000 lines each: the file is written anew at its
# cap dozens of times while the others append. Each writer's lines in the
# file must run on without a gap to its last, 20000; a writer that finished
# early may have none left, its lines older than the newest 1,000.
case_race() {
  local stress=$1 id pids=() present=0
  for id in 1 2 3 4; do
    "$stress" "$state/kalkulyator" "$id" 20000 2>>"$log" &
    pids+=($!)
  done
  for id in "${pids[@]}"; do wait "$id" || fail "a writer failed"; done
  [ "$(($(wc -l <"$file") - 1))" -ge 1000 ] || fail "the file holds fewer than 1,000 lines"
  for id in 1 2 3 4; do
    tail -n +2 "$file" | awk -v p="$id" '$2 == p { print $4 }' >"$out/run$id"
    [ -s "$out/run$id" ] || continue
    present=$((present + 1))
    [ "$(tail -n 1 "$out/run$id")" = 20000 ] || fail "writer $id's last line is not in the file"
    awk 'NR > 1 && $1 != prev + 1 { print "after " prev " comes " $1 > "/dev/stderr"; exit 1 } { prev = $1 }' \
      "$out/run$id" || fail "writer $id's lines have a gap: lines were lost while the file was written anew"
  done
  [ "$present" -gt 0 ] || fail "no writer's lines are in the file"
  echo "race: four writers, every line of theirs since the last rewrite kept, $(($(wc -l <"$file") - 1)) lines"
}

good_lines() {
  printf '%s\n' "$header" "2027-01-05T02:30:00.123Z 2 + 3 = 5" "2027-01-05T02:30:01.000Z 4 * 4 = 16"
}
# What is at the journal's place, as it is: for a check that it was left so.
fingerprint() {
  if [ -L "$1" ]; then
    readlink "$1"
  elif [ -d "$1" ]; then
    ls -la "$1" | tail -n +2
  elif [ -f "$1" ]; then
    sha256sum <"$1"
  else
    stat -c '%F %i %s %Y' "$1"  # a pipe: never opened, it would wait for a writer
  fi
}

# Each bad file: the program starts (never hangs), keeps every good line
# (Up shows the newest), works on (6 * 7 = 42 is kept or held in memory),
# and leaves what it could not read as it was, or aside under a name that
# says so, byte for byte.
case_bad_files() {
  local kind mode print aside victim_print
  local victim="$session_dir/victim"
  for kind in torn garbage binary megabyte-line 100-megabytes newer folder symlink-to-zero symlink-to-file pipe; do
    rm -rf "$state" "$victim"
    mkdir -p "$state/kalkulyator"
    mode=aside
    case $kind in
      torn) { good_lines; printf '2027-01-05T02:30:02.000Z 9 + 9 = 1'; } >"$file"; mode=torn ;;
      garbage) { good_lines | head -n 2; echo "hello, world"; good_lines | tail -n 1; } >"$file" ;;
      binary) { good_lines | head -n 2; head -c 4096 /dev/urandom; printf '\n'; good_lines | tail -n 1; } >"$file" ;;
      megabyte-line) { good_lines | head -n 2; head -c $((1 << 20)) /dev/zero | tr '\0' 7; echo; good_lines | tail -n 1; } >"$file" ;;
      100-megabytes) { head -c $((100 << 20)) /dev/zero; echo; good_lines | tail -n 2; } >"$file" ;;
      newer) { echo "kalkulyator journal 2"; echo "something of a later version"; } >"$file"; mode=left ;;
      folder) mkdir "$file"; touch "$file/inside"; mode=left ;;
      symlink-to-zero) ln -s /dev/zero "$file"; mode=left ;;
      symlink-to-file) good_lines >"$victim"; ln -s "$victim" "$file"; mode=left ;;
      pipe) mkfifo "$file"; mode=left ;;
    esac
    print=$(fingerprint "$file")
    [ ! -f "$victim" ] || victim_print=$(sha256sum <"$victim")
    : >"$log"
    start_program
    case $mode in
      aside | torn) expect_newest 16 ;;
      left) xdotool key Up; expect_display 0 ;;  # nothing read: the journal is empty
    esac
    type_keys "6*7="
    expect_display 42
    expect_newest 42
    close_program
    case $mode in
      aside)
        aside=$(find "$state/kalkulyator" -name 'journal-unreadable-*.txt')
        [ -n "$aside" ] && [ "$(fingerprint "$aside")" = "$print" ] ||
          fail "$kind: the unreadable file was not kept aside as it was"
        ;;
      torn) [ -z "$(find "$state/kalkulyator" -name 'journal-unreadable-*')" ] || fail "$kind: kept aside" ;;
      left)
        [ "$(fingerprint "$file")" = "$print" ] || fail "$kind: what was at the journal's place was changed"
        [ ! -f "$victim" ] || [ "$(sha256sum <"$victim")" = "$victim_print" ] || fail "$kind: the symlink's target was written"
        [ "$(times_said)" = 1 ] || fail "$kind: the program said $(times_said) times that the journal is not kept"
        ;;
    esac
    if [ "$mode" != left ]; then
      # The good lines and the new one, in a file that reads cleanly.
      [ "$(tail -n +2 "$file" | cut -d' ' -f2-)" = "$(printf '%s\n' "2 + 3 = 5" "4 * 4 = 16" "6 * 7 = 42")" ] ||
        fail "$kind: the file does not hold the good lines and 6 * 7 = 42"
      [ "$(head -n 1 "$file")" = "$header" ] || fail "$kind: the file has no header"
    fi
    echo "$kind: started, good lines kept ($mode)"
  done
}

# A full file system: the program works on, says so once, and writes the
# results it kept in memory once there is room again.
case_full_disk() {
  if [ "$(id -u)" != 0 ]; then
    echo "full-disk: skipped, mounting a small tmpfs needs root"
    exit 77
  fi
  local mount="$session_dir/full" i keys=""
  mkdir "$mount"
  mount_for_test "$mount" size=256k,mode=700 || { echo "full-disk: skipped, tmpfs cannot be mounted here"; exit 77; }
  state="$mount/state"
  file="$state/kalkulyator/journal.txt"
  mkdir -p "$state/kalkulyator"
  dd if=/dev/zero of="$mount/filler" bs=4k 2>/dev/null || true  # until it is full
  XDG_STATE_HOME=$state start_program
  for ((i = 1; i <= 30; i++)); do keys+="$i+1="; done
  type_keys "$keys"
  expect_display 31
  expect_newest 31
  [ "$(times_said)" = 1 ] || fail "the program said $(times_said) times that the journal is not kept, not once"
  grep -q 'No space left' "$log" || fail "the program did not say why"
  [ -z "$(read_counting_lines)" ] || fail "lines were written to a full disk"
  rm "$mount/filler"
  wait_until 20 kept_count_is 30 || fail "the waiting lines were not written once there was room"
  [ "$(read_counting_lines | paste -sd,)" = "$(seq 30 | paste -sd,)" ] || fail "the waiting lines were written out of order"
  type_keys "31+1="
  expect_display 32
  wait_until 5 kept_count_is 31 || fail "a new line was not written after the disk had room"
  close_program
  echo "full disk: 30 results kept in memory, written once there was room"
}

# A read-only home, and a missing one: no XDG_STATE_HOME, so the journal
# would go to ~/.local/state. The program works on with the journal in
# memory and says so once; nothing is made.
case_read_only() {
  local home="$session_dir/read-only-home" missing="$session_dir/no-home" homes=() where
  mkdir "$home"
  if [ "$(id -u)" != 0 ]; then
    chmod 555 "$home"
    homes+=("$home")
  elif mount_for_test "$home" ro,size=64k; then
    homes+=("$home")  # root writes where permissions forbid: a read-only mount it cannot
  fi
  homes+=("$missing")
  for where in "${homes[@]}"; do
    : >"$log"
    start_program -u XDG_STATE_HOME HOME="$where"
    type_keys "2+3=5*5="
    expect_display 25
    expect_newest 25
    [ "$(times_said)" = 1 ] || fail "$where: the program said $(times_said) times that the journal is not kept, not once"
    close_program
    [ ! -e "$where/.local" ] || fail "$where: something was written"
  done
  [ ! -e "$missing" ] || fail "the missing home was made"
  if [ "${#homes[@]}" = 1 ]; then
    echo "read-only: the missing home kept the journal in memory; the read-only home skipped, no tmpfs can be mounted here"
    exit 77
  fi
  echo "read-only and missing home: the journal kept in memory"
}

case $case in
  kills) case_kills ;;
  two) case_two ;;
  race) case_race "$4" ;;
  bad-files) case_bad_files ;;
  full-disk) case_full_disk ;;
  read-only) case_read_only ;;
  *) fail "unknown case $case" ;;
esac
