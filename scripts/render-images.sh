#!/usr/bin/env bash
# Renders the committed PNG pictures from their SVG sources: the window's
# banner in both builds' sizes, once for ordinary screens and once at twice
# the size for high-density ones (@2x), and the menu icon at 48, 64 and 128
# pixels. Run it after changing an SVG and commit the PNGs with it. The
# banner's text is drawn with the fonts installed here (DejaVu Sans, and
# WenQuanYi Micro Hei for the Chinese), so render on a machine that has them.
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
