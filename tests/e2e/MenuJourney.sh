#!/usr/bin/env bash
# The player's journey through the title menu in the real program, driven by
# input scripts: the menu comes in, a click on Play leaves it through the
# exit transition and the fade, the play state runs, Escape brings the menu
# back with its entry transition and fade-in, and a click on Exit ends the
# program with exit code 0 and no leak report. The same by touch, and the
# menu's edge cases: Play then Exit before the fade ends, a window close
# while the menu leaves, and a layer file without a Play button.
#
# Buttons are found with the "widgets" command: its boxes are in GUI-area
# units (the 1024x768 game area), converted here to the window's client
# pixels through the window's scale and letterbox.
#
# Arguments: the program, the repository root. With a third argument the
# screenshots are kept in that folder (to look at them).
set -uo pipefail
program="$1"
root="$2"
keep="${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots="$work"
if [ -n "$keep" ]; then
    mkdir -p "$keep"
    shots="$keep"
fi
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run <name> <script text> [data folder]: the program in the data folder;
# the exit code goes to $status, the console text to $work/<name>.log.
run() {
    local name="$1"
    local data="${3:-$root/data}"
    printf '%s\n' "$2" > "$work/$name.input"
    (cd "$data" && AMBREL_AUTOMATION=1 AMBREL_FRAME_MS=16 AMBREL_INPUT="$work/$name.input" \
        timeout 120 "$program") > "$work/$name.log" 2>&1
    status=$?
}

png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d %d", ($1*16777216)+($2*65536)+($3*256)+$4, ($5*16777216)+($6*65536)+($7*256)+$8 }'
}

# A normal end: exit code 0, no leak, no error, no warning.
clean_end() {
    local name="$1"
    [ "$status" -eq 0 ] || fail "$name: exit code $status"
    grep -q "logged allocation(s) not freed" "$work/$name.log" && fail "$name: leak report lists allocations"
    grep -q "^MessageBox (Error)" "$work/$name.log" && fail "$name: an error was reported"
    grep -q "^MessageBox (Warning)" "$work/$name.log" && fail "$name: a warning was reported: $(grep -m1 "^MessageBox (Warning)" "$work/$name.log")"
    true
}

# The "State:" lines of a run, one word each ("menu", "player", ...).
states() {
    grep "^State: " "$work/$1.log" | awk '{ split($2, a, "="); print a[1] }' | tr '\n' ' '
}

# The box of a widget path from a run's widgets listing: "x y w h".
box_of() {
    grep "^Widget: $2 " "$work/$1.log" | tail -1 | sed 's/.* box=\([^ ]*\) .*/\1/' | tr ',' ' '
}

# The centre of a GUI-area box in client pixels. The game area is scaled
# into the client area keeping its aspect ratio and centred (letterbox); a
# 1024x768 window maps one to one.
client_centre() {
    local box="$1"
    awk -v box="$box" -v cw="$client_width" -v ch="$client_height" 'BEGIN {
        split(box, b, " ");
        sx = cw / 1024; sy = ch / 768; s = (sx < sy) ? sx : sy;
        ox = (cw - 1024 * s) / 2; oy = (ch - 768 * s) / 2;
        printf "%d %d", int(ox + (b[1] + b[3] / 2) * s), int(oy + (b[2] + b[4] / 2) * s)
    }'
}

# Menu in place: the fade-in (500 ms) and the entry transitions are over by
# iteration 60 at 16 ms a frame.
run layout "60 widgets
60 state
61 screenshot $shots/menu.png
62 quit"
clean_end layout
[ "$(states layout)" = "menu " ] || fail "layout: states are '$(states layout)'"
play_box="$(box_of layout MainMenu.Play)"
exit_box="$(box_of layout MainMenu.Exit)"
[ -n "$play_box" ] || fail "layout: no MainMenu.Play in the widgets listing"
[ -n "$exit_box" ] || fail "layout: no MainMenu.Exit in the widgets listing"
grep -q "^Widget: MainMenu.Play type=PressButtonWidget .* visible=1 enabled=1$" "$work/layout.log" || fail "layout: Play is not a visible, enabled press button"
if [ ! -f "$shots/menu.png" ]; then
    fail "layout: no screenshot"
    echo "--- console:"; tail -20 "$work/layout.log"; exit 1
fi
read -r client_width client_height <<< "$(png_size "$shots/menu.png")"
read -r play_x play_y <<< "$(client_centre "$play_box")"
read -r exit_x exit_y <<< "$(client_centre "$exit_box")"
echo "client ${client_width}x${client_height}: Play at $play_x,$play_y, Exit at $exit_x,$exit_y"

# The journey by mouse. Leaving the menu takes the exit transition and the
# 500 ms fade; coming back, the fade-in and the entry transitions again.
run mouse "60 move $play_x $play_y
62 screenshot $shots/menu_hover.png
63 button left down
64 screenshot $shots/menu_pressed.png
65 button left up
72 screenshot $shots/menu_leaving.png
150 state
151 screenshot $shots/play.png
180 key Escape down
182 key Escape up
195 screenshot $shots/play_leaving.png
260 state
261 screenshot $shots/menu_fading_in.png
330 screenshot $shots/menu_again.png
331 widgets
332 move $exit_x $exit_y
334 button left down
336 button left up
590 state
600 quit"
clean_end mouse
# No state line at 590: Exit ended the program before.
[ "$(states mouse)" = "player menu " ] || fail "mouse: states are '$(states mouse)'"
grep -q "^State: player=" "$work/mouse.log" || fail "mouse: the play state printed no player line"
# The program ended through Exit, long before the quit line.
grep -q "^Widget: MainMenu.Play .* visible=1 enabled=1$" "$work/mouse.log" || fail "mouse: the menu did not come back"

# The same by touch: a finger down and up on each button.
run touch "60 touch down $play_x $play_y
62 touch up $play_x $play_y
150 state
180 key Escape down
182 key Escape up
330 state
332 touch down $exit_x $exit_y
334 touch up $exit_x $exit_y
590 state
600 quit"
clean_end touch
[ "$(states touch)" = "player menu " ] || fail "touch: states are '$(states touch)'"

# Play, then Exit while the menu is still leaving: the second press changes
# nothing and the play state follows.
run twice "60 move $play_x $play_y
61 button left down
62 button left up
66 move $exit_x $exit_y
67 button left down
68 button left up
80 button left down
81 button left up
150 state
151 quit"
clean_end twice
[ "$(states twice)" = "player " ] || fail "twice: states are '$(states twice)'"

# The window closes while the menu leaves through Exit.
run closing "60 move $exit_x $exit_y
61 button left down
62 button left up
70 close
200 state"
clean_end closing
[ "$(states closing)" = "" ] || fail "closing: the program still ran: '$(states closing)'"

# A layer file without a Play button: the menu shows, a click where Play was
# starts nothing, and nothing is reported.
copy="$work/data"
cp -r "$root/data" "$copy"
# The Play object starts on the line that names it; it ends where its braces close.
awk '!skip && /\{"Name": "Play"/ { skip = 1; depth = 0 }
     skip { opened = gsub(/\{/, "{"); closed = gsub(/\}/, "}"); depth += opened - closed; if (depth <= 0) skip = 0; next }
     { print }' "$root/data/Graphics/GUI/MainMenu/Widgets.json" > "$copy/Graphics/GUI/MainMenu/Widgets.json"
grep -q '"Play"' "$copy/Graphics/GUI/MainMenu/Widgets.json" && fail "noplay: the copy still names Play"
run noplay "60 widgets
60 move $play_x $play_y
61 button left down
62 button left up
150 state
151 screenshot $shots/noplay.png
152 move $exit_x $exit_y
153 button left down
154 button left up
400 quit" "$copy"
clean_end noplay
[ "$(states noplay)" = "menu " ] || fail "noplay: states are '$(states noplay)'"
grep -q "^Widget: MainMenu.Play " "$work/noplay.log" && fail "noplay: a Play button is listed"
grep -q "^Widget: MainMenu.Exit " "$work/noplay.log" || fail "noplay: the menu did not show its Exit button"

for shot in menu_hover menu_pressed menu_leaving play play_leaving menu_fading_in menu_again noplay; do
    [ -f "$shots/$shot.png" ] || fail "no screenshot $shot.png"
done

if [ "$failures" -ne 0 ]; then
    for log in "$work/"*.log; do
        echo "--- $(basename "$log"):"; tail -15 "$log"
    done
    exit 1
fi
echo "MenuJourney: all checks passed"
