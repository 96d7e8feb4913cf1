# Progress bars (GalleryProgress): "Quarter" 0..100 at 25 with 8-pixel
# steps (its 248-pixel fill starts at 388 and shows 56 pixels: 62 floored to
# a multiple of 8), "Whole" with an empty range (all of it), and "Busy",
# indeterminate, whose 48-pixel bar sweeps across once a second. Sourced by
# LayerViewGallery.sh.

view progress GalleryProgress "40 widgets
40 state
40 screenshot $shots/progress.png
56 screenshot $shots/progress_later.png
57 quit"
clean_end progress
[ "$(state_line progress 1)" = "State: layer=GalleryProgress GalleryProgress.Quarter=25.00 GalleryProgress.Whole=5.00 GalleryProgress.Busy=indeterminate" ] ||
    fail "progress: state line '$(state_line progress 1)'"
[ "$(widget_of progress GalleryProgress.Quarter)" = "ProgressBarWidget 384.00 200.00 256.00 32.00 1 1" ] ||
    fail "progress: bar listed as '$(widget_of progress GalleryProgress.Quarter)'"
[ "$(widget_of progress GalleryProgress.Quarter.ProgressSprite)" = "ProgressBarSpriteWidget 388.00 204.00 248.00 24.00 1 1" ] ||
    fail "progress: progress sprite listed as '$(widget_of progress GalleryProgress.Quarter.ProgressSprite)'"

# The gold fill, by its middle row (the notches are darker gold).
gold_at() {
    local c
    c="$(pixel_at "$1" "$2" "$3")"
    color_near "$c" "204 126 36" || color_near "$c" "120 70 26"
}
# Where the sweeping bar is on a screenshot: the first and last gold
# column of the "Busy" fill row, in steps of 4 pixels.
gold_span() {
    local first="" last=""
    for x in $(seq 388 4 632); do
        if gold_at "$1" "$((x + 1))" 456; then
            [ -n "$first" ] || first=$x
            last=$x
        fi
    done
    echo "${first:-none} ${last:-none}"
}
if [ -f "$shots/progress.png" ] && [ -f "$shots/progress_later.png" ]; then
    gold_at "$shots/progress.png" 390 216 || fail "progress: Quarter shows no fill at its start"
    gold_at "$shots/progress.png" 441 216 || fail "progress: Quarter shows less than 56 pixels"
    gold_at "$shots/progress.png" 446 216 && fail "progress: Quarter shows more than 56 pixels"
    gold_at "$shots/progress.png" 634 336 || fail "progress: Whole does not show its whole fill"
    read -r busy_first busy_last <<< "$(gold_span "$shots/progress.png")"
    read -r later_first later_last <<< "$(gold_span "$shots/progress_later.png")"
    echo "indeterminate bar at $busy_first..$busy_last, 256 ms later at $later_first..$later_last"
    if [ "$busy_first" = none ] || [ "$later_first" = none ]; then
        fail "progress: the indeterminate bar is not shown"
    else
        [ $((busy_last - busy_first)) -le 48 ] || fail "progress: the indeterminate bar is wider than 48 pixels"
        # 256 ms of a 1000 ms sweep over 48 + 248 pixels: about 76 pixels on.
        moved=$((later_first - busy_first))
        [ "$moved" -ge 52 ] && [ "$moved" -le 100 ] || fail "progress: the bar moved $moved pixels in 256 ms"
    fi
else
    fail "progress: screenshots missing"
fi
