# Debian packages the build, the program and the tests need.
BUILD_PACKAGES="cmake ninja-build g++ qt6-base-dev libxcb1-dev libxcb-keysyms1-dev libxcb-xinput-dev libx11-dev libgl-dev zlib1g-dev"
RUN_PACKAGES="libqt6widgets6 libqt6printsupport6 libqt6network6 qt6-qpa-plugins"
# The Debian package: dpkg-shlibdeps works out its dependencies.
PACKAGE_PACKAGES="dpkg-dev"
TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev clang-format xvfb xauth libxcb-xtest0-dev"
# The end-to-end scenarios: real input, the clipboard, printed pages, the desktop's own tools and
# a PDF printer.
TEST_PACKAGES="$TEST_PACKAGES xdotool xclip poppler-utils desktop-file-utils xdg-utils libfile-mimeinfo-perl socat x11-utils"
# The installed files: the metainfo's validator and the manual pages' reader.
TEST_PACKAGES="$TEST_PACKAGES appstream man-db $PACKAGE_PACKAGES"
# Debian's checker of the package.
TEST_PACKAGES="$TEST_PACKAGES lintian"
# What a screen reader reads: the accessibility bus and its Python client.
TEST_PACKAGES="$TEST_PACKAGES dbus at-spi2-core python3-pyatspi"
TEST_PACKAGES="$TEST_PACKAGES cups printer-driver-cups-pdf"
# The fuzzers: clang with libFuzzer's runtime.
TEST_PACKAGES="$TEST_PACKAGES clang libclang-rt-14-dev"
