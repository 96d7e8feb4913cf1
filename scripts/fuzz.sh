#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, in build/fuzz) and runs each one over its seed
# corpus, then fuzzes it for the given number of seconds. A crash, a failed
# check, an overread, a leak, a hang (10 s per input) or a memory blow-up
# (2 GiB) fails the run; the input that did it is kept in build/fuzz/findings.
# New inputs the fuzzer finds go to a temporary folder, not into the corpus.
#
#     bash scripts/fuzz.sh [seconds per target, default 3] [target ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-3}"
shift || true
build="$root/build/fuzz"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_FUZZ=ON \
    "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(PngFuzz PrepackedFuzz JsonFuzz ValueTextFuzz WavFuzz SpriteResourceFuzz InputScriptFuzz UnicodeFuzz TextFuzz
        LuaFuzz SndFuzz ParticleFuzz BackgroundFuzz LayerFuzz FontFuzz)
fi
declare -A dictionaries=(
    [PngFuzz]=png [JsonFuzz]=json [ValueTextFuzz]=valuetext [WavFuzz]=wav [SpriteResourceFuzz]=sprite
    [InputScriptFuzz]=script [TextFuzz]=json [LuaFuzz]=lua [ParticleFuzz]=particle [BackgroundFuzz]=background
    [LayerFuzz]=layer [FontFuzz]=font
)
findings="$build/findings"
mkdir -p "$findings"
export AMBREL_AUTOMATION=1 ALSOFT_DRIVERS=null
passed=0
failed=0
for target in "${targets[@]}"; do
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 -close_fd_mask=2
        -print_final_stats=1 -artifact_prefix="$findings/$target-")
    if [ -n "${dictionaries[$target]:-}" ]; then
        options+=(-dict="$root/tests/fuzz/dict/${dictionaries[$target]}.dict")
    fi
    fresh="$(mktemp -d)"
    # Targets that draw need a display: a virtual one when there is none.
    display=()
    if [ "$target" = FontFuzz ]; then
        if [ -z "${DISPLAY:-}" ]; then display=(xvfb-run -a); fi
        display=(env LSAN_OPTIONS="suppressions=$root/tests/fuzz/display.supp" "${display[@]}")
    fi
    if "${display[@]}" "$build/tests/fuzz/$target" "${options[@]}" "$fresh" "$root/tests/fuzz/corpus/$target" \
        > "$findings/$target.log" 2>&1; then
        runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$findings/$target.log" | grep -o '[0-9]*$' || true)"
        echo "fuzz $target: ${runs:-?} inputs, no finding"
        passed=$((passed + 1))
    else
        echo "fuzz $target: FINDING (input and report in $findings)"
        tail -40 "$findings/$target.log"
        failed=$((failed + 1))
    fi
    rm -rf "$fresh"
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
