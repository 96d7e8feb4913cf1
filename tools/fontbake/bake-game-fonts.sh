#!/usr/bin/env bash
# Re-bakes the game's fonts into data/Graphics/Fonts from DejaVu Sans Bold
# (Debian's fonts-dejavu-core): "UI" for menu buttons and hints, "Title" for
# the game's name on the title menu. Both are rendered one bit per pixel and
# scaled up (2x and 4x) with the lettering style of the game's art: a shade
# row under each glyph and a dark ink outline around it, neighbours sharing
# their outline column (a spacing of -1). Besides the default
# character set they hold every character of the text files in data/Text.
#
#   bash tools/fontbake/bake-game-fonts.sh [build folder]    (default build/dev)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/dev}"
cmake --build "$build" --target fontbake
fontbake="$build/tools/fontbake"
face=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
fonts="$root/data/Graphics/Fonts"

texts=()
shopt -s nullglob
for file in "$root"/data/Text/*/*.json; do
    texts+=(--chars-file "$file")
done
style=(--mono --outline 161222 --shadow 9a9aa8 --shadow-offset 0,1 --spacing -1)

"$fontbake" render "$face" "$fonts" UI --size 9 --scale 2 "${style[@]}" ${texts[@]+"${texts[@]}"}
"$fontbake" render "$face" "$fonts" Title --size 12 --scale 4 "${style[@]}" ${texts[@]+"${texts[@]}"}
