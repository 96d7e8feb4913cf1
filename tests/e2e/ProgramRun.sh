#!/usr/bin/env bash
# The real program from start to shut-down, driven by input scripts: the
# scripted state line, the start-up frames as PNG files, and the two scripted
# ways out (close and quit), each through the normal shut-down with a clean
# leak report.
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

# run <name> <script text>: runs the program in the data folder; leaves the
# exit code in $status and the console text in $work/<name>.log.
run() {
    local name="$1"
    printf '%s\n' "$2" > "$work/$name.input"
    (cd "$root/data" && AMBREL_AUTOMATION=1 AMBREL_FRAME_MS=16 AMBREL_INPUT="$work/$name.input" \
        timeout 120 "$program") > "$work/$name.log" 2>&1
    status=$?
}

# PNG width and height from the IHDR chunk.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", ($1*16777216)+($2*65536)+($3*256)+$4, ($5*16777216)+($6*65536)+($7*256)+$8 }'
}

# The end of a normal run: exit code 0, no leak, no error.
clean_end() {
    local name="$1"
    [ "$status" -eq 0 ] || fail "$name: exit code $status"
    grep -q "logged allocation(s) not freed" "$work/$name.log" && fail "$name: leak report lists allocations"
    grep -q "^MessageBox (Error)" "$work/$name.log" && fail "$name: an error was reported"
    true
}

run frames "0 screenshot $work/first.png
2 state
40 screenshot $work/later.png
41 quit"
clean_end frames
grep -q "^MessageBox (Quorl): " "$work/frames.log" || fail "frames: no start-up notice"
[ "$(grep -c "^State: " "$work/frames.log")" -eq 1 ] || fail "frames: expected one State: line"
for shot in first later; do
    if [ -f "$work/$shot.png" ]; then
        [ "$(head -c 8 "$work/$shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$shot.png is not a PNG"
        [ "$(png_size "$work/$shot.png")" = "1024x768" ] || fail "$shot.png is $(png_size "$work/$shot.png")"
    else
        fail "no $shot.png"
    fi
done

# Closing the window, also while the window is in the background.
for way in "3 close" "2 quit" "1 focus lose
3 close"; do
    run close "$way"
    clean_end close
    grep -q "^State: " "$work/close.log" && fail "close: unexpected State: line"
done

# A quit in the very first pump: no frame is drawn, shut-down still runs.
run first "0 screenshot $work/never.png
0 quit"
clean_end first
[ -f "$work/never.png" ] && fail "first: a frame was drawn after the quit"

if [ "$failures" -ne 0 ]; then
    echo "--- last console:"; cat "$work/"*.log | tail -40
    exit 1
fi
echo "ProgramRun: all checks passed"
