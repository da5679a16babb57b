#!/usr/bin/env bash
# Renders the committed PNG pictures from their SVG sources: the window's
# banner in both builds' sizes, once for ordinary screens and once at twice
# the size for high-density ones (@2x), the menu icon at 48, 64 and 128
# pixels, and the Windows programs' icon (an .ico of 16 to 256 pixels). Run
# it after changing an SVG and commit the pictures with it. The banner's
# text is drawn with the fonts installed here (DejaVu Sans, and WenQuanYi
# Micro Hei for the Chinese), so render on a machine that has them.
#   scripts/render-images.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${IMAGE_PACKAGES[@]}"

# render <svg> <png> <width> <height>: 8-bit RGB where nothing is
# transparent (optipng drops an alpha channel that is opaque everywhere),
# without timestamps or other metadata.
render() {
  rsvg-convert --width "$3" --height "$4" --format png --output "$2" "$1"
  optipng -quiet -o2 -strip all "$2"
}

banner=src/window/images/banner.svg
for size in 455x65 451x64; do
  width=${size%x*} height=${size#*x}
  render "$banner" "src/window/images/banner-$size.png" "$width" "$height"
  render "$banner" "src/window/images/banner-$size@2x.png" $((2 * width)) $((2 * height))
done

icon=packaging/icons/kestrova-px9-tester.svg
for size in 48 64 128; do
  render "$icon" "packaging/icons/kestrova-px9-tester-$size.png" "$size" "$size"
done

# The Windows icon: every size Windows asks for, from the small icon of a
# title bar at 100 % (16) to the large icons of Explorer (256, kept as PNG
# inside the .ico, as Windows expects at that size).
ico_sizes=(16 20 24 32 40 48 64 96 128 256)
pngs=$(mktemp -d)
trap 'rm -rf "$pngs"' EXIT
small=() large=()
for size in "${ico_sizes[@]}"; do
  rsvg-convert --width "$size" --height "$size" --format png --output "$pngs/$size.png" "$icon"
  optipng -quiet -o2 -strip all "$pngs/$size.png"
  if [ "$size" -lt 256 ]; then small+=("$pngs/$size.png"); else large+=(--raw="$pngs/$size.png"); fi
done
icotool --create --output packaging/icons/kestrova-px9-tester.ico "${small[@]}" "${large[@]}"
