# Sliders, scrollbars and scroll boxes (GallerySliders). "Volume": a
# horizontal slider at 80,160 (0 to 100, value 50, pages of 10) whose
# 24 x 32 thumb stands at x = 112 + 2.4 * value; arrow buttons at 80 and
# 384. "Level": a vertical slider at 228,280 (0 to 10, pages of 2). "List":
# a 304 x 232 view at 568,148 on 480 x 480 of rows; its vertical bar at
# x 880 (thumb 48 tall at y = 172 + 136 * scroll / 248, track 172..356,
# pages of 100) and its horizontal bar at y 388 (arrows step by 20).
# Sourced by LayerViewGallery.sh.

point() { client_point "$1" "$2"; }

# By mouse: drag the thumb, hold on the track until the thumb reaches the
# pointer, step with an arrow, page the vertical slider, wheel, drag and
# page the scrollbar, step sideways.
view sliders_mouse GallerySliders "40 widgets
40 state
41 move $(point 244 176)
42 button left down
43 move $(point 268 176)
44 move $(point 292 176)
45 state
46 button left up
47 move $(point 370 176)
48 button left down
49 state
120 state
121 button left up
122 move $(point 92 176)
123 button left down
124 button left up
125 state
127 move $(point 244 400)
128 button left down
129 button left up
130 state
131 move $(point 700 250)
132 wheel -2
133 state
133 widgets
134 move $(point 892 229)
135 button left down
136 move $(point 892 246)
137 move $(point 892 263)
138 state
139 button left up
140 move $(point 892 340)
141 button left down
142 button left up
143 state
144 move $(point 860 400)
145 button left down
146 button left up
147 state
148 move $(point 40 700)
150 screenshot $shots/sliders_mouse.png
150 widgets
151 quit"
clean_end sliders_mouse
[ "$(widget_of sliders_mouse GallerySliders.Volume)" = "SliderWidget 80.00 160.00 328.00 32.00 1 1" ] ||
    fail "sliders_mouse: Volume listed as '$(widget_of sliders_mouse GallerySliders.Volume)'"
[ "$(widget_of sliders_mouse GallerySliders.List.HorizontalScrollbar)" = "ScrollbarWidget 568.00 388.00 304.00 24.00 1 1" ] ||
    fail "sliders_mouse: the horizontal bar is listed as '$(widget_of sliders_mouse GallerySliders.List.HorizontalScrollbar)'"
sliders_expect() {
    [ "$(state_value sliders_mouse "GallerySliders.$1" "$2")" = "$3" ] || fail "sliders_mouse: $4: $(state_line sliders_mouse "$2")"
}
sliders_expect Volume 1 50.00 "at rest"
sliders_expect List 1 0.00,0.00 "list at rest"
sliders_expect Volume 2 70.00 "thumb dragged 48 pixels right"
sliders_expect Volume 3 80.00 "one page on the press"
sliders_expect Volume 4 100.00 "held on the track until the thumb reached the pointer"
sliders_expect Volume 5 99.00 "the left arrow"
sliders_expect Level 6 2.00 "a page of the vertical slider"
sliders_expect List 7 0.00,60.00 "two wheel notches"
sliders_expect List.VerticalScrollbar 7 60.00 "the bar follows the wheel"
sliders_expect List 8 0.00,122.00 "the scroll thumb dragged 34 pixels"
sliders_expect List 9 0.00,222.00 "a page of the scrollbar's track"
sliders_expect List 10 20.00,222.00 "the right arrow of the horizontal bar"
# The content moved: 60 up after the wheel, at the end 222 up and 20 left.
[ "$(grep "^Widget: GallerySliders.List.ClipContainer.Row1 " "$work/sliders_mouse.log" | sed -n 2p | sed 's/.* box=\([^ ]*\) .*/\1/')" = "568.00,88.00,480.00,40.00" ] ||
    fail "sliders_mouse: after the wheel Row1 is not 60 pixels up"
[ "$(box_of sliders_mouse GallerySliders.List.ClipContainer.Row6)" = "548.00 126.00 480.00 40.00" ] ||
    fail "sliders_mouse: Row6 is at '$(box_of sliders_mouse GallerySliders.List.ClipContainer.Row6)'"
if [ -f "$shots/sliders_mouse.png" ]; then
    # The thumb at 99 (x 349.6), gold; the track where it stood at 50, dark.
    color_near "$(pixel_at "$shots/sliders_mouse.png" 361 170)" "204 126 36" || fail "sliders_mouse: no thumb at 99: $(pixel_at "$shots/sliders_mouse.png" 361 170)"
    color_near "$(pixel_at "$shots/sliders_mouse.png" 238 172)" "44 42 60" || fail "sliders_mouse: the track at 50 is not bare: $(pixel_at "$shots/sliders_mouse.png" 238 172)"
    # Row 6 fills the view's top; above the view the frame's border shows.
    color_near "$(pixel_at "$shots/sliders_mouse.png" 700 150)" "34 72 146" || fail "sliders_mouse: no row 6 at the view's top: $(pixel_at "$shots/sliders_mouse.png" 700 150)"
    color_near "$(pixel_at "$shots/sliders_mouse.png" 700 145)" "204 126 36" || fail "sliders_mouse: content drawn outside the view: $(pixel_at "$shots/sliders_mouse.png" 700 145)"
else
    fail "sliders_mouse: screenshot missing"
fi

# By touch: drag the thumb left, tap the track, drag the scroll thumb.
view sliders_touch GallerySliders "40 touch down $(point 244 176)
42 touch move $(point 196 176)
44 state
45 touch up $(point 196 176)
47 touch down $(point 150 176)
48 touch up $(point 150 176)
50 state
52 touch down $(point 892 196)
54 touch move $(point 892 264)
56 state
57 touch up $(point 892 264)
60 screenshot $shots/sliders_touch.png
61 quit"
clean_end sliders_touch
[ "$(state_value sliders_touch GallerySliders.Volume 1)" = "30.00" ] || fail "sliders_touch: thumb dragged left: $(state_line sliders_touch 1)"
[ "$(state_value sliders_touch GallerySliders.Volume 2)" = "20.00" ] || fail "sliders_touch: a tap on the track: $(state_line sliders_touch 2)"
[ "$(state_value sliders_touch GallerySliders.List 3)" = "0.00,124.00" ] || fail "sliders_touch: scroll thumb dragged: $(state_line sliders_touch 3)"
