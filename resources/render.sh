#!/bin/sh
# Renders the SVG drawings in resources/src into the program's pictures, glyphs and icon.
#
# Needs: rsvg-convert (Debian package librsvg2-bin), convert (imagemagick),
#        cjpeg (libjpeg-turbo-progs) and python3.
#   apt-get install librsvg2-bin imagemagick libjpeg-turbo-progs python3
# Run from anywhere: resources/render.sh. It rewrites the committed files beside it and then
# checks their formats with check.py.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
src=$here/src

missing=
for tool in rsvg-convert convert cjpeg python3; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
  echo "render.sh: missing:$missing" >&2
  echo "install with: apt-get install librsvg2-bin imagemagick libjpeg-turbo-progs python3" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name width height quality sampling: an opaque baseline JPEG with three components
jpeg() {
  rsvg-convert -w "$2" -h "$3" "$src/$1.svg" -o "$work/$1.png"
  convert "$work/$1.png" -background black -alpha remove -alpha off -depth 8 "$work/$1.ppm"
  cjpeg -quality "$4" -sample "$5" -baseline -optimize -outfile "$here/$1.jpg" "$work/$1.ppm"
}

# name size background: a 24-bit BMP and a PNG of the same pixels
glyph() {
  rsvg-convert -w "$2" -h "$2" "$src/$1.svg" -o "$work/$1.png"
  convert "$work/$1.png" -depth 8 "rgba:$work/$1.rgba"
  python3 "$here/pack.py" glyph "$work/$1.rgba" "$2" "$3" "$here/$1.bmp" "$here/$1.png"
}

jpeg background 551 301 90 2x2
# full colour resolution keeps the red cloak's edges clean against the black
jpeg hero 108 250 90 1x1

glyph glyph_choose_file 28 0,0,0
glyph glyph_rules 28 0,0,0
glyph glyph_choose_name 32 0,0,0
glyph glyph_save 28 0,0,0
glyph glyph_exit 28 0,0,0
glyph glyph_author 30 8,8,8

rsvg-convert -w 32 -h 32 "$src/duduziv.svg" -o "$work/duduziv.png"
convert "$work/duduziv.png" -depth 8 "rgba:$work/duduziv.rgba"
python3 "$here/pack.py" icon "$work/duduziv.rgba" "$here/duduziv.ico" "$here/duduziv.png"

# the desktop's icon theme: full colour, every size a launcher asks for
mkdir -p "$here/icons"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$src/duduziv.svg" -o "$here/icons/duduziv-$size.png"
done

python3 "$here/check.py"
