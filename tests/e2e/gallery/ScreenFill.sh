# Screen-fill sprites: a 256 x 128 landscape (framed in ink) on the
# 1024 x 768 game area. Keeping its aspect ratio it is scaled by 6 and
# overflows left and right, so its frame shows at the top but not at the
# sides; "Full" stretches it by (4, 6) and shows the frame on every side.
# Either way the widget covers the game area. Sourced by LayerViewGallery.sh.

for mode in Keep Full; do
    layer=GalleryScreenFill
    [ "$mode" = Full ] && layer=GalleryScreenFillFull
    view "fill$mode" "$layer" "40 widgets
40 screenshot $shots/fill$mode.png
41 quit"
    clean_end "fill$mode"
    [ "$(widget_of "fill$mode" "$layer.Fill")" = "ScreenFillSpriteWidget 0.00 0.00 1024.00 768.00 1 1" ] ||
        fail "fill$mode: listed as '$(widget_of "fill$mode" "$layer.Fill")'"
done
if [ -f "$shots/fillKeep.png" ] && [ -f "$shots/fillFull.png" ]; then
    color_near "$(pixel_at "$shots/fillKeep.png" 512 10)" "22 18 34" || fail "fillKeep: no frame at the top"
    color_near "$(pixel_at "$shots/fillKeep.png" 4 384)" "22 18 34" && fail "fillKeep: the frame shows at the left side"
    color_near "$(pixel_at "$shots/fillFull.png" 512 10)" "22 18 34" || fail "fillFull: no frame at the top"
    color_near "$(pixel_at "$shots/fillFull.png" 4 384)" "22 18 34" || fail "fillFull: no frame at the left side"
    color_near "$(pixel_at "$shots/fillFull.png" 1020 384)" "22 18 34" || fail "fillFull: no frame at the right side"
else
    fail "fill: screenshots missing"
fi
