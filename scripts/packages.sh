# The Debian packages the project needs, sourced by run.sh and test.sh.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev fonts-wqy-microhei dpkg-dev file binutils scdoc gzip libcups2-dev)
# The tests; cups-daemon and cups-client run the print server of the tests'
# own (autotests/support/PrintServer.h); libcups2-dev above is the programs'
# route to printer queues.
TEST_PACKAGES=(libgtest-dev libgmock-dev libx11-dev libxfixes-dev xvfb xauth xdotool locales util-linux mount desktop-file-utils lintian appstream devscripts cups-daemon cups-client)
# Fuzzing and the sanitizer build: clang, its sanitizer and libFuzzer
# runtimes, and the symbolizer for readable reports.
CHECK_PACKAGES=(clang libclang-rt-14-dev llvm-14)
# Redrawing the committed PNG pictures from their SVG sources
# (scripts/render-images.sh), with the fonts the banner's text uses.
# The Windows icon is packed from those pictures by icoutils.
IMAGE_PACKAGES=(librsvg2-bin optipng fonts-dejavu-core fonts-wqy-microhei icoutils)
# The Windows programs (scripts/build-windows.sh): MinGW-w64 cross
# compilers, GoogleTest's sources to build for Windows, the installer
# builder, Python for turning the banner into ready bitmaps; and their tests under Wine (scripts/test-windows.sh) on a private
# X display, in a private mount namespace; unzip and a Chinese locale for
# checking the zip and the installer's language (scripts/check-windows-package.sh); the tests' own print server, whose
# printers Wine shows as Windows printers through libcups2.
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest nsis zip python3)
WINDOWS_TEST_PACKAGES=(wine wine64 xvfb xauth xdotool util-linux mount fonts-wqy-microhei unzip locales cups-daemon cups-client libcups2)
