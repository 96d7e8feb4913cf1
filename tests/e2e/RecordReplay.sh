#!/usr/bin/env bash
# Recording a session of the real program and replaying the recording (the
# play state's own check is the in-process RecordReplayTest): a scripted
# session stands in for a person (its input goes through the real message pump, which hands
# it to the recorder as it queues it), on the real clock, so the recording
# carries measured frame times. The recording, with the same state and
# screenshot lines added, must replay to the same "State:" lines and the same
# picture, byte for byte.
# Arguments: the program, the repository root.
set -uo pipefail
program="$1"
root="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run <name> <input script> [recording]: the program in the data folder with
# the real clock; exit code in $status, console in $work/<name>.log.
run() {
    local name="$1" input="$2" record="${3:-}"
    (cd "$root/data" && unset AMBREL_FRAME_MS AMBREL_SEED AMBREL_LOCAL_TIME &&
        env AMBREL_AUTOMATION=1 AMBREL_INPUT="$input" ${record:+AMBREL_RECORD="$record"} \
        timeout 120 "$program") > "$work/$name.log" 2>&1
    status=$?
}

# Walks, jumps, types, uses the editor's mouse and the wheel, loses and
# regains the focus; the checks at 150, the end at 151.
checks="150 state
150 screenshot SHOT"
cat > "$work/session.input" <<SESSION
0 move 100 100
3 key D down
20 key Space down
24 key Space up
40 key D up
41 key A down
55 key A up
60 type a b
61 type x
62 char 35
63 char 32
70 move 300 400
71 button left down
72 button left up
73 wheel -1
80 key LeftShift down
82 move 520 380
83 button right down
84 button right up
85 key LeftShift up
90 focus lose
95 focus gain
100 key D down
130 key D up
${checks//SHOT/$work/played.png}
151 quit
SESSION
run played "$work/session.input" "$work/recording.input"
[ "$status" -eq 0 ] || fail "played: exit code $status"
[ -s "$work/recording.input" ] || fail "no recording written"

# The recording: seed and time first, measured frames, the input as queued
# (a character a type line cannot hold as a char line), the close.
recording="$work/recording.input"
[ "$(grep -v '^#' "$recording" | head -2 | awk '{ print $1, $2 }' | tr '\n' ' ')" = "0 seed 0 time " ] ||
    fail "the recording does not begin with the seed and time lines"
[ "$(grep -c ' frame ' "$recording")" -ge 2 ] || fail "the recording has fewer than two frame lines"
for line in "3 key D down" "24 key Space up" "60 type a b" "61 type x" "62 char 35" "63 char 32" "71 button left down" "73 wheel -1" \
    "80 key LeftShift down" "90 focus lose" "95 focus gain" "151 close"; do
    grep -qx "$line" "$recording" || fail "the recording lacks \"$line\""
done
grep -q " state\| screenshot\| quit" "$recording" && fail "the recording holds commands that are no input"

# The replay: the recording with the same checks.
{ cat "$recording"; echo "${checks//SHOT/$work/replayed.png}"; } > "$work/replay.input"
run replayed "$work/replay.input"
[ "$status" -eq 0 ] || fail "replayed: exit code $status"

grep "^State: " "$work/played.log" > "$work/played.state"
grep "^State: " "$work/replayed.log" > "$work/replayed.state"
[ "$(wc -l < "$work/played.state")" -eq 1 ] || fail "played: expected one State: line"
cmp -s "$work/played.state" "$work/replayed.state" || fail "the State: lines differ: $(cat "$work/played.state") / $(cat "$work/replayed.state")"
if [ -f "$work/played.png" ] && [ -f "$work/replayed.png" ]; then
    cmp -s "$work/played.png" "$work/replayed.png" || fail "the screenshots differ"
else
    fail "a screenshot is missing"
fi

if [ "$failures" -ne 0 ]; then
    echo "--- recording:"; head -60 "$recording"
    echo "--- last console:"; tail -20 "$work/played.log"; tail -20 "$work/replayed.log"
    exit 1
fi
echo "RecordReplay: all checks passed"
