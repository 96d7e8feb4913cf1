# Text (GalleryText): a marked-up document at 40,110 (page 560 x 320), a
# text entry at 640,150 (340 x 44, every printable character, 16 at most)
# and an on-screen keyboard at 620,240 (display 376 x 44; keys A-E or a-e
# and Caps in the row at y 300, Space, Back and Clear at y 356; 12
# characters at most). Sourced by LayerViewGallery.sh.

# text_of <run> <path> <n>: the quoted text of a path in the n-th state line.
text_of() {
    state_line "$1" "$3" | grep -o " $2=\"[^\"]*\"" | sed "s/^ $2=//"
}

read -r entry_x entry_y <<< "$(client_point 700 170)"
# Typing: a click gives the entry the focus; Latin, a blank (char), Cyrillic
# the font has, an ideograph it has not and a character outside the BMP
# (typed as its UTF-16 pair); backspace takes the pair back whole; the
# limit counts characters.
view text_typing GalleryText "40 move $entry_x $entry_y
41 button left down
42 button left up
44 type Hello
45 char 32
46 type Жив
47 char 27700
48 char 128512
50 state
51 key Backspace down
52 key Backspace up
54 state
55 type abcdefghijklmnop
57 state
57 widgets
57 screenshot $shots/text_typing.png
58 quit"
clean_end text_typing
[ "$(text_of text_typing GalleryText.Entry 1)" = '"Hello Жив水😀"' ] || fail "text_typing: typed: $(state_line text_typing 1)"
[ "$(text_of text_typing GalleryText.Entry 2)" = '"Hello Жив水"' ] || fail "text_typing: backspace: $(state_line text_typing 2)"
[ "$(text_of text_typing GalleryText.Entry 3)" = '"Hello Жив水abcdef"' ] || fail "text_typing: limit: $(state_line text_typing 3)"
# The characters the font lacks were drawn as '?' and are listed at the end.
grep -q "^   水 (0x006c34)$" "$work/text_typing.log" || fail "text_typing: U+6C34 not recorded as undefined"
grep -q "(0x01f600)$" "$work/text_typing.log" || fail "text_typing: U+1F600 not recorded as undefined"
grep -q "(0x000416)" "$work/text_typing.log" && fail "text_typing: a Cyrillic letter the font has was recorded"
# The document: six lines, its pieces inside its page.
[ "$(state_value text_typing GalleryText.Doc 1)" = "6" ] || fail "text_typing: document lines: $(state_line text_typing 1)"
[ "$(widget_of text_typing GalleryText.Doc)" = "TextDocumentWidget 40.00 110.00 560.00 320.00 1 1" ] ||
    fail "text_typing: document listed as '$(widget_of text_typing GalleryText.Doc)'"
if [ -f "$shots/text_typing.png" ]; then
    lit_in "$shots/text_typing.png" 650 160 960 186 || fail "text_typing: no text in the entry"
    # The red run of the document's second line.
    color_near "$(pixel_at "$shots/text_typing.png" 60 240)" "255 96 96" ||
        lit_in "$shots/text_typing.png" 42 228 130 248 || fail "text_typing: no red run"
else
    fail "text_typing: no screenshot"
fi

# The keyboard by touch: A, Caps (to lower case), b, Space, c; Back; Clear.
read -r a_x a_y <<< "$(client_point 644 324)"
read -r b_x b_y <<< "$(client_point 700 324)"
read -r c_x c_y <<< "$(client_point 756 324)"
read -r caps_x caps_y <<< "$(client_point 948 324)"
read -r space_x space_y <<< "$(client_point 700 380)"
read -r back_x back_y <<< "$(client_point 840 380)"
read -r clear_x clear_y <<< "$(client_point 948 380)"
view keyboard_touch GalleryText "40 touch down $a_x $a_y
41 touch up $a_x $a_y
43 touch down $caps_x $caps_y
44 touch up $caps_x $caps_y
46 touch down $b_x $b_y
47 touch up $b_x $b_y
49 touch down $space_x $space_y
50 touch up $space_x $space_y
52 touch down $c_x $c_y
53 touch up $c_x $c_y
55 state
55 screenshot $shots/keyboard_touch.png
56 touch down $back_x $back_y
57 touch up $back_x $back_y
59 state
60 touch down $clear_x $clear_y
61 touch up $clear_x $clear_y
63 state
64 quit"
clean_end keyboard_touch
[ "$(text_of keyboard_touch GalleryText.Keys.TextDisplay 1)" = '"Ab c"' ] || fail "keyboard_touch: typed: $(state_line keyboard_touch 1)"
[ "$(state_value keyboard_touch GalleryText.Keys.KeySet 1)" = '"Lowercase"' ] || fail "keyboard_touch: caps: $(state_line keyboard_touch 1)"
[ "$(text_of keyboard_touch GalleryText.Keys.TextDisplay 2)" = '"Ab "' ] || fail "keyboard_touch: back: $(state_line keyboard_touch 2)"
[ "$(text_of keyboard_touch GalleryText.Keys.TextDisplay 3)" = '""' ] || fail "keyboard_touch: clear: $(state_line keyboard_touch 3)"
if [ -f "$shots/keyboard_touch.png" ]; then
    lit_in "$shots/keyboard_touch.png" 630 250 900 276 || fail "keyboard_touch: no text in the display"
else
    fail "keyboard_touch: no screenshot"
fi
