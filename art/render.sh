#!/usr/bin/env bash
# Renders the game's artwork from the sources in this folder into res/, the icon's
# theme sizes into data/icons/, the Windows icon, and the browser build's icons into
# platform/web/site/icons/.
#
#   art/render.sh            render everything into res/
#   art/render.sh --review   also compose review pictures into art/review/
#                            (title screen, card table, presents screen)
#
# Needs rsvg-convert, cjpeg, ImageMagick's convert, zopflipng, python3 and the fonts the
# sources name (IPAGothic, M PLUS 1, RocknRoll One).
set -euo pipefail

art="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
res="$art/../res"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$res"

for tool in rsvg-convert cjpeg convert zopflipng python3; do
  command -v "$tool" >/dev/null || { echo "render.sh: $tool is missing" >&2; exit 1; }
done

# PNG as the game's loader wants it: 8-bit RGB, no alpha, no palette
# transparency, no time stamps (so a re-render changes nothing); recompressed
# losslessly, as the browser build's first download carries it.
png() { convert "$1" -background white -alpha remove -alpha off -strip \
          -define png:exclude-chunks=date,time PNG24:"$tmp/png-out.png"
        zopflipng -y -m "$tmp/png-out.png" "$2" >/dev/null; }

# JPEG at full quality without chroma subsampling: masks stay black and white
# up to their edges and the art keeps its colour edges.
jpeg() { convert "$1" -alpha off -strip ppm:- | cjpeg -quality 100 -sample 1x1 -optimize >"$2"; }

# Art beside its mask: the art flattened over `bleed` (the colour that edge
# pixels fade into), the mask black where the picture is opaque and white
# where the background shows, grey in between.
with_mask() { # rgba.png bleed out.ppm
  convert \( "$1" -background "$2" -alpha remove -alpha off \) \
          \( "$1" -alpha extract -negate \) +append -strip "$3"
}

svg() { rsvg-convert "$1" -o "$2"; }

svg "$art/card_parts.svg" "$tmp/card_parts.png"
png "$tmp/card_parts.png" "$res/card_parts.grk"

svg "$art/torvane_frame.svg" "$tmp/frame.png"
png "$tmp/frame.png" "$res/torvane_frame.grk"

python3 "$art/presents_logo.py" >"$tmp/presents_logo.svg"
svg "$tmp/presents_logo.svg" "$tmp/presents_logo.png"
png "$tmp/presents_logo.png" "$res/presents_logo.grk"

svg "$art/presents_name.svg" "$tmp/presents_name.png"
png "$tmp/presents_name.png" "$res/presents_name.grk"

svg "$art/title_logo.svg" "$tmp/title_logo.png"
with_mask "$tmp/title_logo.png" '#2a1205' "$tmp/title_logo.ppm"
png "$tmp/title_logo.ppm" "$res/title_logo.grk"

svg "$art/title_back.svg" "$tmp/title_back.png"
convert "$tmp/title_back.png" -alpha off -strip ppm:- | cjpeg -quality 92 -sample 1x1 -optimize >"$res/title_back.grk"

# The three title buttons: file, label, suit.
while read -r name label suit; do
  sed "s/@LABEL@/$label/g; s/@SUIT@/$suit/g" "$art/button.svg.in" >"$tmp/$name.svg"
  svg "$tmp/$name.svg" "$tmp/$name.png"
  with_mask "$tmp/$name.png" '#5e0b17' "$tmp/$name.ppm"
  jpeg "$tmp/$name.ppm" "$res/$name.grk"
done <<'LIST'
title_lumeri スタート spade
title_ranking ランキング heart
title_end おわり club
LIST

# Application icon, for the window and the desktop entry.
rsvg-convert -w 128 -h 128 "$art/icon.svg" -o "$res/tobimeku.png"
rsvg-convert -w 32 -h 32 "$art/icon.svg" -o "$res/tobimeku-32.png"
rsvg-convert -w 16 -h 16 "$art/icon.svg" -o "$res/tobimeku-16.png"
# The Windows program's icon: every size the shell asks for, in one file, built into the
# .exe as a resource (so it lives beside the Windows backend, not in res/).
icon_images=()
for size in 16 20 24 32 40 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$art/icon.svg" -o "$tmp/icon-$size.png"
  icon_images+=("$tmp/icon-$size.png")
done
mkdir -p "$art/../platform/win32"
convert "${icon_images[@]}" -strip "$art/../platform/win32/tobimeku.ico"

# The icon theme's sizes for an installed game (data/icons/<size>.png).
mkdir -p "$art/../data/icons"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$art/icon.svg" -o "$art/../data/icons/$size.png"
done

# The browser build's icons (platform/web/site/icons/): the drawing itself for browsers
# that take SVG, the page's 32-pixel favicon, and the size the web app manifest offers for
# an installed app (browsers scale it down; a phone's launcher takes the maskable one).
web_icons="$art/../platform/web/site/icons"
mkdir -p "$web_icons"
cp "$art/icon.svg" "$web_icons/tobimeku.svg"
# Each PNG travels with every visit to the site (the offline cache fetches them all): its
# colours reduced to a palette that keeps the look (pngquant, alpha edges included), then
# recompressed losslessly.
web_png() {  # <source PNG> <site PNG>
  pngquant --speed 1 --quality 80-95 --strip --force --output "$1.quant.png" "$1"
  zopflipng -y -m "$1.quant.png" "$2" >/dev/null
}
for size in 32 512; do
  rsvg-convert -w "$size" -h "$size" "$art/icon.svg" -o "$tmp/web-icon-$size.png"
  web_png "$tmp/web-icon-$size.png" "$web_icons/tobimeku-$size.png"
done
# For home screens that cut their own shape (the manifest's maskable icon, the iPhone's
# apple-touch-icon, 180 pixels): the full-bleed drawing, without an alpha channel, as the
# iPhone shows black where an icon is transparent.
for icon in maskable-192:192 apple-touch-180:180; do
  name="${icon%%:*}" size="${icon##*:}"
  rsvg-convert -w "$size" -h "$size" "$art/icon-full-bleed.svg" -o "$tmp/web-icon-$name.png"
  convert "$tmp/web-icon-$name.png" -alpha off "PNG24:$tmp/web-icon-$name-opaque.png"
  web_png "$tmp/web-icon-$name-opaque.png" "$web_icons/tobimeku-$name.png"
done

if [[ "${1:-}" == "--review" ]]; then
  python3 "$art/review.py" "$res" "$art/review"
fi
