#!/usr/bin/env bash
# The layer viewer (tools/layerview) on the gallery of tests/fixtures/gallery:
# one GUI layer per widget family, driven by input scripts, with checks on
# the "widgets" lines, the viewer's "state" line and screenshots. The
# viewer's own behaviour is checked here (Escape, window close, a missing
# layer, reloading a changed layer file when the window regains the focus);
# each widget family's checks are in tests/e2e/gallery/<Family>.sh, sourced
# in name order with the helpers below. A family adds its layer under
# tests/fixtures/gallery/Graphics/GUI/Gallery<Family> and its checks there.
#
# The data folder the viewer runs on is assembled in a temporary folder:
# the game's data/ (fonts, interface sounds, cursor, particle effects) with
# the gallery's layers and art copied over it.
#
# Arguments: the program, the repository root (the viewer is built next to
# the program, in tools/). With a third argument the screenshots are kept in
# that folder (to look at them).
set -uo pipefail
program="$1"
root="$2"
keep="${3:-}"
viewer="$(dirname "$program")/tools/layerview"
if [ ! -x "$viewer" ]; then
    echo "layerview is not built (AMBREL_BUILD_TOOLS=OFF): nothing to check"
    exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots="$work/shots"
mkdir -p "$shots"
if [ -n "$keep" ]; then
    mkdir -p "$keep"
    shots="$keep"
fi
failures=0
data="$work/data"
cp -r "$root/data" "$data"
cp -r "$root/tests/fixtures/gallery/." "$data/"

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# view <name> <layer> <script text> [data folder]: the viewer on a layer;
# the exit code goes to $status, the console text to $work/<name>.log.
view() {
    local name="$1"
    local layer="$2"
    local folder="${4:-$data}"
    printf '%s\n' "$3" > "$work/$name.input"
    AMBREL_AUTOMATION=1 AMBREL_FRAME_MS=16 AMBREL_INPUT="$work/$name.input" \
        timeout 120 "$viewer" "$folder" "$layer" > "$work/$name.log" 2>&1
    status=$?
}

# A normal end: exit code 0, no leak, no error, no warning.
clean_end() {
    local name="$1"
    [ "$status" -eq 0 ] || fail "$name: exit code $status"
    grep -q "logged allocation(s) not freed" "$work/$name.log" && fail "$name: leak report lists allocations"
    grep -q "^MessageBox (Error)" "$work/$name.log" && fail "$name: an error was reported"
    grep -q "^MessageBox (Warning)" "$work/$name.log" && fail "$name: a warning was reported: $(grep -m1 -A1 "^MessageBox (Warning)" "$work/$name.log" | tail -1)"
    true
}

# The n-th (1-based) "State:" line of a run.
state_line() {
    grep "^State: " "$work/$1.log" | sed -n "${2}p"
}

# The value of a widget path in the n-th state line ("" when not listed).
# Values are one word, or a quoted text.
state_value() {
    state_line "$1" "$3" | awk -v key="$2=" '{
        for (i = 2; i <= NF; i++) if (index($i, key) == 1) { print substr($i, length(key) + 1); exit }
    }'
}

# The last "widgets" line of a path: "<type> <x> <y> <w> <h> <visible> <enabled>".
widget_of() {
    grep "^Widget: $2 " "$work/$1.log" | tail -1 |
        sed 's/^Widget: [^ ]* type=\([^ ]*\) box=\([^ ]*\) visible=\([01]\) enabled=\([01]\)$/\1 \2 \3 \4/' | tr ',' ' '
}

# The box of a widget path from a run's widgets listing: "x y w h".
box_of() {
    widget_of "$1" "$2" | awk '{ print $2, $3, $4, $5 }'
}

png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d %d", ($1*16777216)+($2*65536)+($3*256)+$4, ($5*16777216)+($6*65536)+($7*256)+$8 }'
}

# A GUI-area point (the 1024x768 game area) in client pixels: the game
# area is scaled into the client area keeping its aspect ratio and
# centred (letterbox); a 1024x768 window maps one to one.
client_point() {
    awk -v x="$1" -v y="$2" -v cw="$client_width" -v ch="$client_height" 'BEGIN {
        sx = cw / 1024; sy = ch / 768; s = (sx < sy) ? sx : sy;
        ox = (cw - 1024 * s) / 2; oy = (ch - 768 * s) / 2;
        printf "%d %d", int(ox + x * s), int(oy + y * s)
    }'
}

# rgb_of <png>: the screenshot's pixels as rows of "r g b" bytes in
# $work/<name>.rgb (decoded once; the first line of <name>.size is the width).
rgb_of() {
    local out="$work/$(basename "$1" .png)"
    if [ ! -f "$out.rgb" ] || [ "$1" -nt "$out.rgb" ]; then
        python3 - "$1" "$out.rgb" "$out.size" <<'PY'
import struct, sys, zlib
path, out, size = sys.argv[1], sys.argv[2], sys.argv[3]
data = open(path, 'rb').read()
pos, idat, width, height, kind = 8, b'', 0, 0, 2
while pos < len(data):
    length, tag = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if tag == b'IHDR':
        width, height, depth, kind = struct.unpack('>IIBB', body[:10])
    elif tag == b'IDAT':
        idat += body
    pos += 12 + length
bpp = 4 if kind == 6 else 3
raw = zlib.decompress(idat)
stride = width * bpp
prev = bytes(stride)
pixels = bytearray()
for r in range(height):
    f = raw[r * (stride + 1)]
    line = bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
    if f == 2:
        line = bytearray((x + y) & 255 for x, y in zip(line, prev))
    elif f != 0:
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
    prev = bytes(line)
    if bpp == 4:
        del line[3::4]
    pixels += line
open(out, 'wb').write(pixels)
open(size, 'w').write('%d\n' % width)
PY
    fi
    echo "$out"
}

# The colour "r g b" of the screenshot pixel at a GUI-area point.
pixel_at() {
    local base width
    base="$(rgb_of "$1")"
    width="$(head -1 "$base.size")"
    read -r px py <<< "$(client_point "$2" "$3")"
    od -An -tu1 -j $(((py * width + px) * 3)) -N3 "$base.rgb" | awk '{ print $1, $2, $3 }'
}

# lit_in <png> <x0> <y0> <x1> <y1>: some pixel of the GUI-area box (every
# other one) is brighter than black.
lit_in() {
    local base width
    base="$(rgb_of "$1")"
    width="$(head -1 "$base.size")"
    read -r ax ay <<< "$(client_point "$2" "$3")"
    read -r bx by <<< "$(client_point "$4" "$5")"
    python3 -c '
import sys
data = open(sys.argv[1], "rb").read()
w, x0, y0, x1, y1 = map(int, sys.argv[2:7])
sys.exit(0 if any(sum(data[(y * w + x) * 3:(y * w + x) * 3 + 3]) > 90 for y in range(y0, y1, 2) for x in range(x0, x1, 2)) else 1)
' "$base.rgb" "$width" "$ax" "$ay" "$bx" "$by"
}

# Whether a colour "r g b" is close to another (each channel within 24).
color_near() {
    awk -v a="$1" -v b="$2" 'BEGIN { split(a, p, " "); split(b, q, " ");
        for (i = 1; i <= 3; i++) { d = p[i] - q[i]; if (d < -24 || d > 24) exit 1 } exit 0 }'
}

# The client size, from a first screenshot of the viewer.
view size GallerySprite "40 screenshot $work/size.png
41 quit"
clean_end size
if [ ! -f "$work/size.png" ]; then
    fail "the viewer wrote no screenshot"
    tail -20 "$work/size.log"
    exit 1
fi
read -r client_width client_height <<< "$(png_size "$work/size.png")"
echo "client ${client_width}x${client_height}"

# The viewer itself. Escape ends it (no state line after the key).
view escape GallerySprite "40 state
41 key Escape down
42 key Escape up
80 state
100 quit"
clean_end escape
[ "$(grep -c "^State: " "$work/escape.log")" = "1" ] || fail "escape: the viewer went on after Escape"
[ "$(state_line escape 1)" = "State: layer=GallerySprite" ] || fail "escape: state line '$(state_line escape 1)'"

# Closing the window ends it.
view close GallerySprite "40 close
80 state"
clean_end close
grep -q "^State: " "$work/close.log" && fail "close: the viewer went on after the window closed"

# A layer that is not in the data folder: reported, the window stays.
view missing NoSuchLayer "40 state
40 widgets
41 quit"
[ "$status" -eq 0 ] || fail "missing: exit code $status"
grep -q 'GUIManager::Push -- GUI layer not found: "NoSuchLayer"' "$work/missing.log" || fail "missing: the missing layer was not reported"
[ "$(state_line missing 1)" = "State: layer=NoSuchLayer missing" ] || fail "missing: state line '$(state_line missing 1)'"
grep -q "^Widget: " "$work/missing.log" && fail "missing: widgets listed"

# Bad command lines.
"$viewer" > "$work/usage.log" 2>&1
[ $? -eq 2 ] || fail "usage: no exit code 2 without arguments"
grep -q "^usage: layerview \[--gui-scripting\] <data folder> <layer name>" "$work/usage.log" || fail "usage: no usage line"
"$viewer" "$work/nowhere" GallerySprite > "$work/nofolder.log" 2>&1
[ $? -eq 1 ] || fail "nofolder: no exit code 1 for a missing data folder"

# Reloading: the layer file changes while the window is in the background
# (an inactive iteration sleeps 250 ms, so the script's 20 iterations away
# leave time to write the file); when the window regains the focus the
# layer is built again. A file that does not parse leaves an empty layer
# (reported); fixing it brings the layer back.
reload="$work/reload"
cp -r "$data" "$reload"
layer_file="$reload/Graphics/GUI/GallerySprite/Widgets.json"
printf '%s\n' "30 widgets
40 focus lose
60 focus gain
62 state
70 focus lose
90 focus gain
92 widgets
92 state
93 quit" > "$work/reload.input"
AMBREL_AUTOMATION=1 AMBREL_FRAME_MS=16 AMBREL_INPUT="$work/reload.input" \
    timeout 120 "$viewer" "$reload" GallerySprite > "$work/reload.log" 2>&1 &
viewer_pid=$!
# wait_for <text>: until the run's console shows the text (at most 60 s).
wait_for() {
    for _ in $(seq 600); do
        grep -q "$1" "$work/reload.log" && return 0
        sleep 0.1
    done
    return 1
}
stamp=$(date +%s)
if wait_for "^Widget: GallerySprite.Gem "; then
    sleep 0.5
    echo '{"Children": [ broken' > "$layer_file"
    touch -d "@$((stamp + 10))" "$layer_file"
    if wait_for "^State: layer=GallerySprite"; then
        sed 's/"Position": "180|200", "Animation": "Gem"/"Position": "120|220", "Animation": "Gem"/' \
            "$data/Graphics/GUI/GallerySprite/Widgets.json" > "$layer_file"
        touch -d "@$((stamp + 20))" "$layer_file"
    fi
fi
wait "$viewer_pid"
status=$?
[ "$status" -eq 0 ] || fail "reload: exit code $status"
grep -q "logged allocation(s) not freed" "$work/reload.log" && fail "reload: leak report lists allocations"
grep -q 'failed to load GUI layer specification file' "$work/reload.log" || fail "reload: the broken file was not reported"
[ "$(state_line reload 1)" = "State: layer=GallerySprite missing" ] || fail "reload: after the broken file: '$(state_line reload 1)'"
[ "$(box_of reload GallerySprite.Gem)" = "120.00 220.00 64.00 64.00" ] || fail "reload: the fixed layer was not shown: Gem at '$(box_of reload GallerySprite.Gem)'"

# The widget families.
for family in "$root"/tests/e2e/gallery/*.sh; do
    echo "== $(basename "$family" .sh)"
    # shellcheck source=/dev/null
    source "$family"
done

if [ "$failures" -ne 0 ]; then
    for log in "$work/"*.log; do
        echo "--- $(basename "$log"):"; tail -15 "$log"
    done
    exit 1
fi
echo "LayerViewGallery: all checks passed"
