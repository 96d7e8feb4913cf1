# The JSON editor (GalleryJSONEditor) editing a copy of
# JSONEditor/Level.json by JSONEditor/LevelSchema.json, handed over with the
# viewer's --json option. Rows of 40 from y 128 (key at x 112..472, value
# cell at x 492), the back button at 112,540. Edits go through the mouse and
# typing; the file written back after each change is read at the end.
# Sourced by LayerViewGallery.sh.

level="$work/Level.json"
cp "$data/JSONEditor/Level.json" "$level"

# view_json <name> <script text> <file> <schema>: the viewer with --json,
# the document being of the schema's type "Level".
view_json() {
    printf '%s\n' "$2" > "$work/$1.input"
    AMBREL_AUTOMATION=1 AMBREL_FRAME_MS=16 AMBREL_INPUT="$work/$1.input" \
        timeout 120 "$viewer" "$data" GalleryJSONEditor --json GalleryJSONEditor.Editor "$3" "$4" Level > "$work/$1.log" 2>&1
    status=$?
}

# click <frame> <x> <y>: script lines for a left click at a GUI-area point
# (move, press, release on three frames).
click() {
    local px py
    read -r px py <<< "$(client_point "$2" "$3")"
    printf '%s move %s %s\n%s button left down\n%s button left up' "$1" "$px" "$py" "$(($1 + 1))" "$(($1 + 2))"
}

# Row r's value cell is at y 128 + 40 r + 20; lists open upwards in a box
# of 96 above the list's top (y 128 + 40 r + 4), items of 32 from its top.
row_y() { echo $((148 + 40 * $1)); }
item_y() { echo $((128 + 40 * $1 + 4 - 96 + 32 * $2 + 16)); }  # row, item

view_json json_edit "40 screenshot $shots/json_top.png
$(click 41 690 "$(row_y 0)")
45 type : Deep
$(click 46 200 "$(row_y 0)")
$(click 50 690 "$(row_y 1)")
54 type 5
$(click 55 200 "$(row_y 1)")
$(click 60 650 "$(row_y 3)")
63 screenshot $shots/json_list.png
$(click 64 650 "$(item_y 3 2)")
$(click 70 650 "$(row_y 5)")
$(click 74 650 "$(item_y 5 0)")
78 state
$(click 80 540 "$(row_y 8)")
84 screenshot $shots/json_enemies.png
$(click 85 540 "$(row_y 1)")
$(click 90 690 "$(row_y 1)")
94 type 0
$(click 95 200 "$(row_y 0)")
99 screenshot $shots/json_rat.png
$(click 100 160 556)
$(click 104 160 556)
$(click 108 160 556)
$(click 112 540 "$(row_y 9)")
$(click 116 690 "$(row_y 0)")
120 type 0
$(click 121 200 "$(row_y 1)")
125 screenshot $shots/json_player.png
$(click 126 160 556)
130 state
130 screenshot $shots/json_back.png
131 quit" "$level" "$data/JSONEditor/LevelSchema.json"
clean_end json_edit
[ -f "$shots/json_top.png" ] && [ -f "$shots/json_player.png" ] || fail "json_edit: no screenshots"
python3 - "$level" > "$work/json_check.log" 2>&1 <<'PY' || fail "json_edit: the file written back: $(cat "$work/json_check.log")"
import json, sys
text = open(sys.argv[1]).read()
level = json.loads(text)
expected = {
    "Title": "Caves: Deep",           # typed into the entry
    "Speed": 35,                       # missing: default 3, then typed
    "Gravity": 9.5,                    # untouched
    "Mode": "Hard",                    # chosen in the list
    "Theme": 0,
    "Locked": False,                   # read-only
    "Version": 2,
    "Music": False,                    # chosen in the boolean list
    "Enemies": [
        {"Name": "Bat", "Health": 2, "Flying": True},
        {"Name": "Rat", "Health": 10},  # walked into the array and the element
        {"Name": "Owl", "Health": 3, "Flying": True}],
    "Player": {"Lives": 30, "Name": "Hero"},  # created on the way in, with its defaults
    "Comment": "Not in the schema: kept as it is, \"quoted\", back\\slash, caf\u00e9,\ttab",
}
problems = [f"{k}: {level.get(k)!r} (expected {v!r})" for k, v in expected.items() if level.get(k) != v]
problems += [f"unexpected member {k}" for k in level if k not in expected]
if list(level) != sorted(level):
    problems.append("members not in key order")
if problems:
    print("; ".join(problems))
    sys.exit(1)
PY
# The walk ends where it began, at the top level, with the edits shown.
[ "$(state_line json_edit 2 | awk '{ print $3 }')" = "GalleryJSONEditor.Editor=0,10,-1,-" ] ||
    fail "json_edit: after walking back: $(state_line json_edit 2)"
if [ -f "$shots/json_back.png" ]; then
    # The gold rim of the panel, the blue face of an edit button.
    color_near "$(pixel_at "$shots/json_back.png" 105 400)" "204 126 36" || fail "json_edit: no panel rim: $(pixel_at "$shots/json_back.png" 105 400)"
    color_near "$(pixel_at "$shots/json_back.png" 510 "$(row_y 9)")" "34 72 146" || fail "json_edit: no edit button: $(pixel_at "$shots/json_back.png" 510 "$(row_y 9)")"
fi

# A file that is not there: reported, the editor stays empty, the viewer runs.
view_json json_missing "40 state
41 quit" "$work/NoSuchLevel.json" "$data/JSONEditor/LevelSchema.json"
[ "$status" -eq 0 ] || fail "json_missing: exit code $status"
grep -q "cannot open JSON file \"$work/NoSuchLevel.json\"" "$work/json_missing.log" || fail "json_missing: not reported"
grep -q "logged allocation(s) not freed" "$work/json_missing.log" && fail "json_missing: leak report lists allocations"
[ "$(state_line json_missing 1 | awk '{ print $3 }')" = "GalleryJSONEditor.Editor=0,0,-1,-" ] ||
    fail "json_missing: $(state_line json_missing 1)"
