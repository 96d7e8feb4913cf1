# Selectors (GallerySelector): the ring "Ring" of six treasures (front
# place 310,373: a front item's box is 270,293,80,80; arrows at 60,280 and
# 512,280; the wheel anywhere in 60,100,500,320), the item list "List" of
# eight 224 x 44 planks 52 apart in a 200-pixel view at 640,136 (arrows at
# 720,368 and 796,368; the glove stands 232 right of the chosen plank) and
# the linear "Row" of eight badges, the chosen one at 476,560 and two on
# each side 100 apart (arrows at 200,572 and 776,572). Sourced by
# LayerViewGallery.sh.

read -r ring_next_x ring_next_y <<< "$(client_point 536 304)"
read -r ring_previous_x ring_previous_y <<< "$(client_point 84 304)"
read -r ring_x ring_y <<< "$(client_point 300 180)"
read -r list_next_x list_next_y <<< "$(client_point 820 392)"
read -r list_previous_x list_previous_y <<< "$(client_point 744 392)"
read -r row_next_x row_next_y <<< "$(client_point 800 596)"
read -r row_previous_x row_previous_y <<< "$(client_point 224 596)"

# The first items are chosen at the start; the ring stands with the potion
# at the front, the detail text tells about it.
front="270.00 293.00 80.00 80.00"

# By mouse: the ring's next arrow (the shield turns to the front: one frame
# later it is on its way, 150 frames later it stands there), the wheel
# (towards the user: next, the sword; away: back to the shield), the
# previous arrow twice (the potion, then across the wrap to the apple); the
# list's next arrow three times (the lamp, scrolled to the middle of the
# view), a click on a plank; the row's next arrow held (a step on the
# press, then after 500 ms every 50 ms), then previous.
view selector_mouse GallerySelector "40 widgets
40 state
41 move $ring_next_x $ring_next_y
42 button left down
43 button left up
46 widgets
46 screenshot $shots/selector_ring_turning.png
200 widgets
200 state
201 move $ring_x $ring_y
202 wheel -1
204 state
205 wheel 1
207 state
208 move $ring_previous_x $ring_previous_y
209 button left down
210 button left up
212 button left down
213 button left up
360 widgets
360 state
361 move $list_next_x $list_next_y
362 button left down
363 button left up
365 button left down
366 button left up
368 button left down
369 button left up
400 widgets
400 state
400 screenshot $shots/selector_list.png
401 move $row_next_x $row_next_y
402 button left down
447 button left up
448 state
449 move $row_previous_x $row_previous_y
450 button left down
451 button left up
452 widgets
452 state
452 screenshot $shots/selector_end.png
453 quit"
clean_end selector_mouse
[ "$(state_value selector_mouse GallerySelector.Ring 1) $(state_value selector_mouse GallerySelector.List 1) $(state_value selector_mouse GallerySelector.Row 1)" = '"Potion" "Bread" "One"' ] ||
    fail "selector_mouse: state line '$(state_line selector_mouse 1)'"
[ "$(grep -c '^Widget: GallerySelector.Ring.ItemContainer.Potion ' "$work/selector_mouse.log")" = "6" ] ||
    fail "selector_mouse: the ring's items are not listed"
[ "$(grep '^Widget: GallerySelector.Ring.ItemContainer.Potion ' "$work/selector_mouse.log" | head -1 | sed 's/.* box=\([^ ]*\) .*/\1/' | tr ',' ' ')" = "$front" ] ||
    fail "selector_mouse: the potion is not at the front at the start"
# One frame after the press the shield is on its way: not yet at the front.
turning="$(grep '^Widget: GallerySelector.Ring.ItemContainer.Shield ' "$work/selector_mouse.log" | sed -n 2p | sed 's/.* box=\([^ ]*\) .*/\1/' | tr ',' ' ')"
[ -n "$turning" ] && [ "$turning" != "$front" ] || fail "selector_mouse: the shield is at '$turning' one frame after the press"
[ "$(grep '^Widget: GallerySelector.Ring.ItemContainer.Shield ' "$work/selector_mouse.log" | sed -n 3p | sed 's/.* box=\([^ ]*\) .*/\1/' | tr ',' ' ')" = "$front" ] ||
    fail "selector_mouse: the shield did not come to the front"
[ "$(state_value selector_mouse GallerySelector.Ring 2)" = '"Shield"' ] || fail "selector_mouse: after next: $(state_line selector_mouse 2)"
[ "$(state_value selector_mouse GallerySelector.Ring 3)" = '"Sword"' ] || fail "selector_mouse: after the wheel towards the user: $(state_line selector_mouse 3)"
[ "$(state_value selector_mouse GallerySelector.Ring 4)" = '"Shield"' ] || fail "selector_mouse: after the wheel away: $(state_line selector_mouse 4)"
[ "$(state_value selector_mouse GallerySelector.Ring 5)" = '"Apple"' ] || fail "selector_mouse: after previous twice: $(state_line selector_mouse 5)"
[ "$(grep '^Widget: GallerySelector.Ring.ItemContainer.Apple ' "$work/selector_mouse.log" | sed -n 4p | sed 's/.* box=\([^ ]*\) .*/\1/' | tr ',' ' ')" = "$front" ] ||
    fail "selector_mouse: the apple did not come to the front across the wrap"
# The list: the lamp chosen and scrolled to the middle of the view (its
# centre, 178 down the content, at the view's middle: scrolled by 78).
[ "$(state_value selector_mouse GallerySelector.List 6)" = '"Lamp"' ] || fail "selector_mouse: the list: $(state_line selector_mouse 6)"
[ "$(box_of selector_mouse GallerySelector.List.ScrollBox.ClipContainer.ItemContainer.Lamp)" = "640.00 214.00 224.00 44.00" ] ||
    fail "selector_mouse: the lamp is at '$(box_of selector_mouse GallerySelector.List.ScrollBox.ClipContainer.ItemContainer.Lamp)'"
glove="$(box_of selector_mouse GallerySelector.List.ScrollBox.ClipContainer.CursorSprite)"
awk -v b="$glove" 'BEGIN { split(b, p, " "); exit !(p[2] == 214 && p[1] > 855 && p[1] <= 872) }' ||
    fail "selector_mouse: the glove is at '$glove', not beside the lamp"
# The row: held for 45 frames, five steps (on the press, at 500 ms and
# three repeats), then one back.
[ "$(state_value selector_mouse GallerySelector.Row 7)" = '"Six"' ] || fail "selector_mouse: the row after the hold: $(state_line selector_mouse 7)"
[ "$(state_value selector_mouse GallerySelector.Row 8)" = '"Five"' ] || fail "selector_mouse: the row after previous: $(state_line selector_mouse 8)"
for expected in "Five 476.00 1" "Six 576.00 1" "Seven 676.00 1" "Four 376.00 1" "Three 276.00 1" "Eight 0 0" "One 0 0" "Two 0 0"; do
    read -r badge x visible <<< "$expected"
    listed="$(widget_of selector_mouse "GallerySelector.Row.ItemContainer.$badge")"
    if [ "$visible" = "1" ]; then
        [ "$(echo "$listed" | awk '{ print $2, $6 }')" = "$x 1" ] || fail "selector_mouse: badge $badge listed as '$listed'"
    else
        [ "$(echo "$listed" | awk '{ print $6 }')" = "0" ] || fail "selector_mouse: badge $badge is shown: '$listed'"
    fi
done
if [ -f "$shots/selector_list.png" ] && [ -f "$shots/selector_end.png" ]; then
    # The lit plank of the lamp; the lit badge in the middle of the row.
    color_near "$(pixel_at "$shots/selector_list.png" 700 232)" "204 126 36" || fail "selector_mouse: the lamp's plank is not lit: $(pixel_at "$shots/selector_list.png" 700 232)"
    color_near "$(pixel_at "$shots/selector_list.png" 700 176)" "100 66 50" || fail "selector_mouse: the plank above the lamp is lit: $(pixel_at "$shots/selector_list.png" 700 176)"
    color_near "$(pixel_at "$shots/selector_end.png" 520 612)" "246 196 72" || fail "selector_mouse: the chosen badge is not lit: $(pixel_at "$shots/selector_end.png" 520 612)"
    color_near "$(pixel_at "$shots/selector_end.png" 620 612)" "40 128 132" || fail "selector_mouse: the next badge is lit: $(pixel_at "$shots/selector_end.png" 620 612)"
else
    fail "selector_mouse: screenshots missing"
fi

# By touch: a finger on the ring's next arrow, on the list's Rope plank
# (the click chooses it) and on the row's previous arrow.
read -r rope_x rope_y <<< "$(client_point 752 262)"
view selector_touch GallerySelector "40 touch down $ring_next_x $ring_next_y
41 touch up $ring_next_x $ring_next_y
44 touch down $rope_x $rope_y
45 touch up $rope_x $rope_y
48 touch down $row_previous_x $row_previous_y
49 touch up $row_previous_x $row_previous_y
200 state
200 widgets
200 screenshot $shots/selector_touch.png
201 quit"
clean_end selector_touch
[ "$(state_value selector_touch GallerySelector.Ring 1) $(state_value selector_touch GallerySelector.List 1) $(state_value selector_touch GallerySelector.Row 1)" = '"Shield" "Rope" "Eight"' ] ||
    fail "selector_touch: state line '$(state_line selector_touch 1)'"
# The items are radio buttons of their selector's group: only the chosen one is on.
[ "$(state_value selector_touch GallerySelector.Ring.ItemContainer.Shield 1) $(state_value selector_touch GallerySelector.Ring.ItemContainer.Potion 1)" = "on off" ] ||
    fail "selector_touch: ring items: $(state_line selector_touch 1)"
[ "$(box_of selector_touch GallerySelector.Ring.ItemContainer.Shield)" = "$front" ] || fail "selector_touch: the shield is not at the front"
if [ -f "$shots/selector_touch.png" ]; then
    # The shield's blue field at the front of the ring.
    color_near "$(pixel_at "$shots/selector_touch.png" 300 345)" "34 72 146" || fail "selector_touch: no shield at the front: $(pixel_at "$shots/selector_touch.png" 300 345)"
else
    fail "selector_touch: no screenshot"
fi
