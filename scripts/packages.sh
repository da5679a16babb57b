# The Debian packages the project needs, sourced by run.sh and test.sh.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-qpa-plugins libgl-dev fonts-wqy-microhei dpkg-dev file binutils scdoc gzip)
TEST_PACKAGES=(libgtest-dev libgmock-dev libx11-dev xvfb xauth xdotool locales util-linux mount desktop-file-utils lintian appstream devscripts)
# Fuzzing and the sanitizer build: clang, its sanitizer and libFuzzer
# runtimes, and the symbolizer for readable reports.
CHECK_PACKAGES=(clang libclang-rt-14-dev llvm-14)
# Redrawing the committed PNG pictures from their SVG sources
# (scripts/render-images.sh), with the fonts the banner's text uses.
IMAGE_PACKAGES=(librsvg2-bin optipng fonts-dejavu-core fonts-wqy-microhei)
# Packing the Windows programs (scripts/package-windows.sh): the installer
# and the portable zip; unzip for checking the zip.
WINDOWS_PACKAGING_PACKAGES=(nsis zip unzip)
