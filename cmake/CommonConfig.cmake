# One interface target carries the flags every target of the project builds with.
add_library(vopronik_common INTERFACE)
target_compile_features(vopronik_common INTERFACE cxx_std_20)
target_compile_definitions(vopronik_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_KEYWORDS)
target_compile_options(vopronik_common INTERFACE -Wall -Wextra -Wpedantic)
# Windows programs carry the compiler's runtime inside, so no MinGW DLL has to
# travel with them.
if(MINGW)
    target_link_options(vopronik_common INTERFACE -static $<$<CONFIG:Release>:-s>)
endif()

# No run path that a user's files can answer: Qt's standard set-up gives the
# installed binaries $ORIGIN and $ORIGIN/../lib, and to make room for them CMake
# pads the build tree's run path with empty entries, which the loader reads as
# the current folder, the teacher's. The libraries are the system's; a build
# against a Qt of its own folder still gets that absolute folder in the build
# tree, and an install carries none, as Debian wants.
set(CMAKE_INSTALL_RPATH "")
