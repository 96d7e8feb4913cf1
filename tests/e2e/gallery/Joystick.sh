# The joystick (GalleryJoystick): a 160 x 160 pad at 432,304 whose nub
# (48 x 48, home 488,360, so its centre is 512,384) may go 56 pixels from
# home, dead zone 0.2. Sourced by LayerViewGallery.sh.

read -r home_x home_y <<< "$(client_point 512 384)"
read -r near_x near_y <<< "$(client_point 518 384)"
read -r right_x right_y <<< "$(client_point 600 384)"
read -r up_x up_y <<< "$(client_point 512 300)"

# By mouse: 6 pixels (about 10 % of the range) is inside the dead zone;
# far right reads (1, 0) and the nub stops at the edge of its range; up
# reads a positive y; let go, it slides home (56 pixels x 20 per second, so
# about 18 pixels a frame at 16 ms) and stops exactly there.
view joystick_mouse GalleryJoystick "40 widgets
40 state
41 move $home_x $home_y
42 button left down
43 move $near_x $near_y
45 state
46 move $right_x $right_y
48 state
48 widgets
48 screenshot $shots/joystick_right.png
49 move $up_x $up_y
51 state
52 button left up
53 state
70 state
70 widgets
70 screenshot $shots/joystick_home.png
71 quit"
clean_end joystick_mouse
[ "$(widget_of joystick_mouse GalleryJoystick.Stick)" = "JoystickWidget 432.00 304.00 160.00 160.00 1 1" ] ||
    fail "joystick_mouse: stick listed as '$(widget_of joystick_mouse GalleryJoystick.Stick)'"
[ "$(state_value joystick_mouse GalleryJoystick.Stick 1)" = "0.00,0.00" ] || fail "joystick_mouse: at rest: $(state_line joystick_mouse 1)"
[ "$(state_value joystick_mouse GalleryJoystick.Stick 2)" = "0.00,0.00" ] || fail "joystick_mouse: inside the dead zone: $(state_line joystick_mouse 2)"
[ "$(state_value joystick_mouse GalleryJoystick.Stick 3)" = "1.00,0.00" ] || fail "joystick_mouse: fully right: $(state_line joystick_mouse 3)"
[ "$(grep "^Widget: GalleryJoystick.Stick.Nub " "$work/joystick_mouse.log" | sed -n 2p | sed 's/.* box=\([^ ]*\) .*/\1/')" = "544.00,360.00,48.00,48.00" ] ||
    fail "joystick_mouse: the nub did not stop at the edge of its range"
up_value="$(state_value joystick_mouse GalleryJoystick.Stick 4)"
awk -v v="$up_value" 'BEGIN { split(v, p, ","); exit !(p[1] == 0 && p[2] > 0.99) }' || fail "joystick_mouse: moved up: $up_value"
awk -v v="$(state_value joystick_mouse GalleryJoystick.Stick 5)" 'BEGIN { split(v, p, ","); exit !(p[2] > 0 && p[2] < 1) }' ||
    fail "joystick_mouse: not on its way home one frame after the release: $(state_line joystick_mouse 5)"
[ "$(state_value joystick_mouse GalleryJoystick.Stick 6)" = "0.00,0.00" ] || fail "joystick_mouse: not back home: $(state_line joystick_mouse 6)"
[ "$(box_of joystick_mouse GalleryJoystick.Stick.Nub)" = "488.00 360.00 48.00 48.00" ] ||
    fail "joystick_mouse: the nub is at '$(box_of joystick_mouse GalleryJoystick.Stick.Nub)', not home"
# The nub is drawn pressed (dark red) at the right edge, then home again.
if [ -f "$shots/joystick_right.png" ] && [ -f "$shots/joystick_home.png" ]; then
    color_near "$(pixel_at "$shots/joystick_right.png" 566 386)" "164 40 50" || fail "joystick_mouse: no pressed nub at the right: $(pixel_at "$shots/joystick_right.png" 566 386)"
    color_near "$(pixel_at "$shots/joystick_home.png" 514 392)" "222 84 70" || fail "joystick_mouse: no nub at home: $(pixel_at "$shots/joystick_home.png" 514 392)"
else
    fail "joystick_mouse: screenshots missing"
fi

# By touch: a finger on the nub, moved left and down.
read -r left_x left_y <<< "$(client_point 440 384)"
read -r down_x down_y <<< "$(client_point 512 470)"
view joystick_touch GalleryJoystick "40 touch down $home_x $home_y
42 touch move $left_x $left_y
44 state
45 touch move $down_x $down_y
47 state
48 touch up $down_x $down_y
80 state
81 quit"
clean_end joystick_touch
[ "$(state_value joystick_touch GalleryJoystick.Stick 1)" = "-1.00,0.00" ] || fail "joystick_touch: left: $(state_line joystick_touch 1)"
[ "$(state_value joystick_touch GalleryJoystick.Stick 2)" = "0.00,-1.00" ] || fail "joystick_touch: down: $(state_line joystick_touch 2)"
[ "$(state_value joystick_touch GalleryJoystick.Stick 3)" = "0.00,0.00" ] || fail "joystick_touch: not back home: $(state_line joystick_touch 3)"
