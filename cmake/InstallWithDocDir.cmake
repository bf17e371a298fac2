# Run by `cmake --install` (and so by cpack): installs a file that names the
# installed documentation folder, such as the desktop entry's manual action.
# Only the install step knows that folder, since the prefix may be given then
# (cpack installs with /usr); "{docdir}" in the template becomes it.
#
# Expects: template, name, destination and docdir (each relative to the
# prefix, or absolute), and staging, a build folder for the finished file.
foreach(folder IN ITEMS docdir destination)
    if(NOT IS_ABSOLUTE "${${folder}}")
        set(${folder} "${CMAKE_INSTALL_PREFIX}/${${folder}}")
    endif()
endforeach()
file(READ "${template}" text)
string(REPLACE "{docdir}" "${docdir}" text "${text}")
set(finished "${staging}/${name}")
# Renamed into place whole: installs of one build side by side (the tests
# install it and package it) never copy a file another is half-way writing.
string(RANDOM LENGTH 12 unique)
file(WRITE "${finished}.${unique}" "${text}")
file(RENAME "${finished}.${unique}" "${finished}")
file(INSTALL "${finished}" DESTINATION "${destination}")
