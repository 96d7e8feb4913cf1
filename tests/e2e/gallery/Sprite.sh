# Sprite widgets (GallerySprite): an animated gem whose bounds come from its
# sprite, a banner cut to its container's clip area (420,200 160 x 40) and
# the same banner drawn whole with "ClippingAffectsDrawing" false. Sourced
# by LayerViewGallery.sh.

view sprites GallerySprite "40 widgets
40 state
40 screenshot $shots/sprites.png
41 quit"
clean_end sprites
[ "$(widget_of sprites GallerySprite.Gem)" = "SpriteWidget 180.00 200.00 64.00 64.00 1 1" ] ||
    fail "sprites: gem listed as '$(widget_of sprites GallerySprite.Gem)'"
[ "$(state_line sprites 1)" = "State: layer=GallerySprite" ] || fail "sprites: state line '$(state_line sprites 1)'"
if [ -f "$shots/sprites.png" ]; then
    # The banner's purple left of the clip area: only where it is drawn whole.
    color_near "$(pixel_at "$shots/sprites.png" 400 220)" "0 0 0" || fail "sprites: the clipped banner shows outside its clip area"
    color_near "$(pixel_at "$shots/sprites.png" 400 380)" "0 0 0" && fail "sprites: the unclipped banner is cut"
    color_near "$(pixel_at "$shots/sprites.png" 470 220)" "0 0 0" && fail "sprites: the clipped banner is not shown"
else
    fail "sprites: no screenshot"
fi
