# The scripted layer (GalleryScript): with --gui-scripting its Scripts.lua
# makes "Add" fill the bar by 25, "Reset" empty it, the "Status" state
# container follow the bar, and the "Lock" toggle disable "Add"; without
# it the same clicks change nothing. Sourced by LayerViewGallery.sh.

# view_scripted <name> <layer> <script text>: view with GUI scripting on.
view_scripted() {
    printf '%s\n' "$3" > "$work/$1.input"
    AMBREL_AUTOMATION=1 AMBREL_FRAME_MS=16 AMBREL_INPUT="$work/$1.input" \
        timeout 120 "$viewer" --gui-scripting "$data" "$2" > "$work/$1.log" 2>&1
    status=$?
}

# A click at a GUI-area point over three iterations from <first>.
script_click() {
    local x y
    read -r x y <<< "$(client_point "$2" "$3")"
    printf '%s move %s %s\n%s button left down\n%s button left up\n' "$1" "$x" "$y" "$(($1 + 1))" "$(($1 + 2))"
}

# script_input <screenshot prefix>: the clicks and checkpoints of both runs.
script_input() {
    echo "40 state
$(script_click 41 512 172)
$(script_click 44 512 172)
47 state
$(script_click 48 512 332)
$(script_click 51 512 172)
54 state
54 widgets
54 screenshot $shots/$1.png
$(script_click 55 512 332)
$(script_click 58 512 172)
$(script_click 61 512 172)
$(script_click 64 512 172)
67 state
67 screenshot $shots/$1_full.png
$(script_click 68 512 252)
71 state
72 quit"
}

view_scripted script GalleryScript "$(script_input script)"
clean_end script
expected=(
    'State: layer=GalleryScript GalleryScript.Lock=off GalleryScript.Bar=0.00 GalleryScript.Status="Empty"'
    'State: layer=GalleryScript GalleryScript.Lock=off GalleryScript.Bar=50.00 GalleryScript.Status="Partly"'
    'State: layer=GalleryScript GalleryScript.Lock=on GalleryScript.Bar=50.00 GalleryScript.Status="Partly"'
    'State: layer=GalleryScript GalleryScript.Lock=off GalleryScript.Bar=100.00 GalleryScript.Status="Full"'
    'State: layer=GalleryScript GalleryScript.Lock=off GalleryScript.Bar=0.00 GalleryScript.Status="Empty"'
)
for i in "${!expected[@]}"; do
    [ "$(state_line script $((i + 1)))" = "${expected[$i]}" ] ||
        fail "script: state line $((i + 1)) is '$(state_line script $((i + 1)))', expected '${expected[$i]}'"
done
# Locked: "Add" is disabled (its click did nothing), the lock is on.
[ "$(widget_of script GalleryScript.Add | awk '{ print $6, $7 }')" = "1 0" ] ||
    fail "script: Add while locked is listed as '$(widget_of script GalleryScript.Add)'"
[ "$(widget_of script GalleryScript.Status.Partly | awk '{ print $6 }')" = "1" ] ||
    fail "script: the status does not show 'Partly': '$(widget_of script GalleryScript.Status.Partly)'"
if [ -f "$shots/script.png" ] && [ -f "$shots/script_full.png" ]; then
    # Half of the 248-pixel fill is gold (or the darker gold of its
    # notches), the rest is not; full, all of it.
    script_gold() {
        local c
        c="$(pixel_at "$1" "$2" "$3")"
        color_near "$c" "204 126 36" || color_near "$c" "120 70 26"
    }
    script_gold "$shots/script.png" 450 416 || fail "script: no fill in the first half: $(pixel_at "$shots/script.png" 450 416)"
    script_gold "$shots/script.png" 600 416 && fail "script: fill beyond the half: $(pixel_at "$shots/script.png" 600 416)"
    script_gold "$shots/script_full.png" 600 416 || fail "script: the full bar is not filled: $(pixel_at "$shots/script_full.png" 600 416)"
else
    fail "script: screenshots missing"
fi

# Without scripting the script does not run and the buttons change nothing.
view script_off GalleryScript "$(script_input script_off)"
clean_end script_off
[ "$(state_line script_off 2)" = 'State: layer=GalleryScript GalleryScript.Lock=off GalleryScript.Bar=0.00 GalleryScript.Status="Empty"' ] ||
    fail "script_off: after two clicks on Add: '$(state_line script_off 2)'"
