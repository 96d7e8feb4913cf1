#!/usr/bin/env bash
# The .snd encoder tool: the committed music stream is exactly what its
# documented command makes (the tool is deterministic), the options reach the
# header, and input it can not use is refused with a message and a failing
# exit code.
# Arguments: the program, the repository root (the tool is built next to the
# program, in tools/).
set -uo pipefail
program="$1"
root="$2"
tool="$(dirname "$program")/tools/sndenc"
if [ ! -x "$tool" ]; then
    echo "sndenc is not built (AMBREL_BUILD_TOOLS=OFF): nothing to check"
    exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# header <file> <index>: the index-th little-endian 32-bit header field.
header() {
    od -An -tu4 -j$((4 * $2)) -N4 "$1" | tr -d ' '
}

# The committed stream, made again.
"$tool" --loop "$root/data/Sounds/Krambleton.wav" "$work/Krambleton.snd" > "$work/make.log" 2>&1 \
    || fail "encoding the theme track: $(cat "$work/make.log")"
cmp -s "$work/Krambleton.snd" "$root/data/Sounds/Krambleton.snd" \
    || fail "data/Sounds/Krambleton.snd is not what 'sndenc --loop' makes of Krambleton.wav"

# Options: 20 ms frames of 200 bytes; 0.15 s of sound at 22050 Hz and the
# decoder's delay take 8 frames at 48000 Hz.
"$tool" --frame-size 960 --frame-bytes 200 "$root/data/Sounds/Hit.wav" "$work/Hit.snd" > "$work/hit.log" 2>&1 \
    || fail "encoding with options: $(cat "$work/hit.log")"
fields="$(for i in 0 1 2 3 4 5; do header "$work/Hit.snd" $i; done | tr '\n' ' ')"
frames="$(header "$work/Hit.snd" 2)"
[ "$fields" = "1 48000 $frames 200 960 1 " ] || fail "header of the 20 ms stream: $fields"
[ "$(stat -c %s "$work/Hit.snd")" -eq $((24 + frames * 200)) ] || fail "size of the 20 ms stream"

# Input it can not use.
printf 'not a wave file' > "$work/text.wav"
"$tool" "$work/text.wav" "$work/text.snd" > "$work/text.log" 2>&1
[ $? -eq 1 ] || fail "a text file was not refused"
grep -q "not a RIFF WAVE file" "$work/text.log" || fail "no message for a text file: $(cat "$work/text.log")"
[ -e "$work/text.snd" ] && fail "a refused input left an output file"
"$tool" --frame-size 256 "$root/data/Sounds/Hit.wav" "$work/bad.snd" > "$work/size.log" 2>&1
[ $? -eq 1 ] || fail "an unsafe frame size was not refused"
grep -q "Unsupported frame size: 256 samples at 48000 Hz" "$work/size.log" || fail "no message for the frame size"
"$tool" --frame-bytes 1276 "$root/data/Sounds/Hit.wav" "$work/bad.snd" > /dev/null 2>&1
[ $? -eq 1 ] || fail "frames past the decoder's limit were not refused"
"$tool" --quality 3 "$root/data/Sounds/Hit.wav" "$work/bad.snd" > /dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown option was not refused with the usage"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "sndenc: all checks passed"
