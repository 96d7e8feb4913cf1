# State containers (GalleryState): "Lamp" names no state and shows its
# first child, "Lit" starts on "On". Sourced by LayerViewGallery.sh.

view states GalleryState "40 widgets
40 state
40 screenshot $shots/states.png
41 quit"
clean_end states
[ "$(state_line states 1)" = 'State: layer=GalleryState GalleryState.Lamp="Off" GalleryState.Lit="On"' ] ||
    fail "states: state line '$(state_line states 1)'"
for expected in "Lamp.Off 1 1" "Lamp.On 0 0" "Lamp.Broken 0 0" "Lit.Off 0 0" "Lit.On 1 1" "Lit.Broken 0 0"; do
    read -r child visible enabled <<< "$expected"
    [ "$(widget_of states "GalleryState.$child" | awk '{ print $6, $7 }')" = "$visible $enabled" ] ||
        fail "states: $child is listed as '$(widget_of states "GalleryState.$child")'"
done
if [ -f "$shots/states.png" ]; then
    # The dark glass of the lamp that is off, the gold of the lit one.
    color_near "$(pixel_at "$shots/states.png" 400 320)" "110 108 130" || fail "states: Lamp does not show Off: $(pixel_at "$shots/states.png" 400 320)"
    color_near "$(pixel_at "$shots/states.png" 640 320)" "246 196 72" || fail "states: Lit does not show On: $(pixel_at "$shots/states.png" 640 320)"
else
    fail "states: no screenshot"
fi
