#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole suite
# (unit, thread, window, end-to-end) under a virtual X server, then the unit tests
# again under AddressSanitizer + UndefinedBehaviorSanitizer, the thread tests
# under ThreadSanitizer, and each fuzz target over its corpus plus a few
# seconds of fuzzing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"

jobs="$(nproc)"
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
export AMBREL_AUTOMATION=1 ALSOFT_DRIVERS=null

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"

asan="$root/build/asan"
cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DAMBREL_SANITIZE=address,undefined \
    -DAMBREL_BUILD_BENCH=OFF -DAMBREL_BUILD_TOOLS=OFF >/dev/null
cmake --build "$asan" --target ambrel_unit_tests ambrel_window_tests -j "$jobs"

tsan="$root/build/tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBREL_SANITIZE=thread \
    -DAMBREL_BUILD_BENCH=OFF -DAMBREL_BUILD_TOOLS=OFF >/dev/null
cmake --build "$tsan" --target ambrel_thread_tests -j "$jobs"

status=0
echo "== Sanitizers: unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$asan" -L unit -j "$jobs" --output-on-failure --timeout 300 || status=1
echo "== Sanitizers: file decoders, sprite and font loading, batched drawing, GUI widgets under AddressSanitizer (virtual X server)"
# The GL and X client libraries keep allocations until exit: leak checking is off here.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "${xvfb[@]}" ctest --test-dir "$asan" -L window -R "Png|Bitmap|Prepacked|Sprite|ImageManager|Font|AnimatedBackground|AnimatedArt|Particle|RendererBatch|GUIWidgets" \
    --output-on-failure --timeout 300 || status=1
echo "== Sanitizers: thread tests under ThreadSanitizer"
TSAN_OPTIONS=halt_on_error=1 \
    ctest --test-dir "$tsan" -L threads --output-on-failure --timeout 600 || status=1

echo "== Fuzz targets: each over its seed corpus, then 3 s of fuzzing"
bash "$root/scripts/fuzz.sh" 3 || status=1

echo "== All tests (virtual X server)"
"${xvfb[@]}" ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600 || status=1
exit $status
