# The table and the drop-down list (GalleryTable): a score table at 112,120
# (column titles 32 high, rows of 32 from y 152, 8 of 12 in view; Name and
# Score titles centred at 212,136 and 412,136) and a difficulty list at
# 600,120 (its field 200 x 32, items of 32 from y 152, 3 in view). Sourced
# by LayerViewGallery.sh.

read -r row3_x row3_y <<< "$(client_point 300 232)"
read -r row5_x row5_y <<< "$(client_point 300 296)"
read -r name_x name_y <<< "$(client_point 212 136)"
read -r score_x score_y <<< "$(client_point 412 136)"
read -r field_x field_y <<< "$(client_point 700 136)"
read -r easy_x easy_y <<< "$(client_point 700 168)"
read -r hard_x hard_y <<< "$(client_point 700 232)"
read -r away_x away_y <<< "$(client_point 900 600)"

# By mouse: pick the third row (Cinder, 980); sort by score (it becomes the
# 8th, then the 5th from the top), then by name (the 3rd); open the list,
# hover and pick "hard"; a press outside an open list closes it and keeps
# the choice.
view table_mouse GalleryTable "40 widgets
40 state
41 move $row3_x $row3_y
42 button left down
43 button left up
44 state
44 screenshot $shots/table_row.png
45 move $score_x $score_y
46 button left down
47 button left up
48 state
48 screenshot $shots/table_sorted.png
49 button left down
50 button left up
51 state
52 move $name_x $name_y
53 button left down
54 button left up
55 state
56 move $field_x $field_y
57 button left down
58 button left up
59 move $easy_x $easy_y
60 move $hard_x $hard_y
61 state
61 screenshot $shots/dropdown_open.png
62 button left down
63 button left up
64 state
65 move $field_x $field_y
66 button left down
67 button left up
68 move $away_x $away_y
69 button left down
70 button left up
71 state
71 screenshot $shots/dropdown_closed.png
72 quit"
clean_end table_mouse
scores_at() { state_value table_mouse GalleryTable.Scores "$1"; }
list_at() { state_value table_mouse GalleryTable.Difficulty "$1"; }
column_at() { state_value table_mouse "GalleryTable.Scores.ScrollBox.Columns.$1" "$2"; }
[ "$(widget_of table_mouse GalleryTable.Scores | awk '{ print $1, $6, $7 }')" = "TableWidget 1 1" ] ||
    fail "table_mouse: table listed as '$(widget_of table_mouse GalleryTable.Scores)'"
[ "$(scores_at 1)" = "0,12,-1,-" ] || fail "table_mouse: at the start: $(state_line table_mouse 1)"
[ "$(list_at 1)" = "-,closed,4" ] || fail "table_mouse: list at the start: $(state_line table_mouse 1)"
[ "$(scores_at 2)" = "3,12,-1,-" ] || fail "table_mouse: row 3 not picked: $(state_line table_mouse 2)"
[ "$(scores_at 3)" = "8,12,1,up" ] || fail "table_mouse: score ascending: $(state_line table_mouse 3)"
[ "$(column_at ScoreColumn 3)" = '"Ascending"' ] || fail "table_mouse: score column shows $(column_at ScoreColumn 3)"
[ "$(scores_at 4)" = "5,12,1,down" ] || fail "table_mouse: score descending: $(state_line table_mouse 4)"
[ "$(column_at ScoreColumn 4)" = '"Descending"' ] || fail "table_mouse: score column shows $(column_at ScoreColumn 4)"
[ "$(scores_at 5)" = "3,12,0,up" ] || fail "table_mouse: name ascending: $(state_line table_mouse 5)"
[ "$(column_at ScoreColumn 5) $(column_at NameColumn 5)" = '"Unsorted" "Ascending"' ] ||
    fail "table_mouse: columns after the name click: $(state_line table_mouse 5)"
[ "$(list_at 6)" = "-,open,4" ] || fail "table_mouse: list not open: $(state_line table_mouse 6)"
[ "$(list_at 7)" = '"hard",closed,4' ] || fail "table_mouse: hard not picked: $(state_line table_mouse 7)"
[ "$(list_at 8)" = '"hard",closed,4' ] || fail "table_mouse: a press outside changed the list: $(state_line table_mouse 8)"
if [ -f "$shots/table_row.png" ] && [ -f "$shots/table_sorted.png" ] && [ -f "$shots/dropdown_open.png" ]; then
    # The picked row is gold, the others purple; sorted, the gold row is
    # the 8th (y 376 to 408); the open list highlights "hard" in blue.
    color_near "$(pixel_at "$shots/table_row.png" 320 234)" "204 126 36" || fail "table_mouse: row 3 not drawn selected: $(pixel_at "$shots/table_row.png" 320 234)"
    color_near "$(pixel_at "$shots/table_row.png" 320 202)" "80 50 118" || fail "table_mouse: row 2 not drawn plain: $(pixel_at "$shots/table_row.png" 320 202)"
    color_near "$(pixel_at "$shots/table_sorted.png" 320 392)" "204 126 36" || fail "table_mouse: the picked row is not 8th after sorting: $(pixel_at "$shots/table_sorted.png" 320 392)"
    color_near "$(pixel_at "$shots/dropdown_open.png" 620 234)" "52 124 206" || fail "table_mouse: hard not highlighted: $(pixel_at "$shots/dropdown_open.png" 620 234)"
else
    fail "table_mouse: screenshots missing"
fi
if [ -f "$shots/dropdown_closed.png" ]; then
    # Closed, the items are gone (black where "hard" was).
    color_near "$(pixel_at "$shots/dropdown_closed.png" 620 234)" "0 0 0" || fail "table_mouse: the closed list still shows items: $(pixel_at "$shots/dropdown_closed.png" 620 234)"
fi

# By touch: a tap picks the fifth row, a tap on the score title sorts, a tap
# opens the list and a tap on "easy" picks it.
view table_touch GalleryTable "40 touch down $row5_x $row5_y
41 touch up $row5_x $row5_y
42 state
43 touch down $score_x $score_y
44 touch up $score_x $score_y
45 state
46 touch down $field_x $field_y
47 touch up $field_x $field_y
48 state
49 touch down $easy_x $easy_y
50 touch up $easy_x $easy_y
51 state
52 quit"
clean_end table_touch
[ "$(state_value table_touch GalleryTable.Scores 1)" = "5,12,-1,-" ] || fail "table_touch: row 5 not picked: $(state_line table_touch 1)"
# Ember (300) is the second lowest score.
[ "$(state_value table_touch GalleryTable.Scores 2)" = "2,12,1,up" ] || fail "table_touch: not sorted: $(state_line table_touch 2)"
[ "$(state_value table_touch GalleryTable.Difficulty 3)" = "-,open,4" ] || fail "table_touch: list not open: $(state_line table_touch 3)"
[ "$(state_value table_touch GalleryTable.Difficulty 4)" = '"easy",closed,4' ] || fail "table_touch: easy not picked: $(state_line table_touch 4)"
