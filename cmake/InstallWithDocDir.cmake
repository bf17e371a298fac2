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
file(WRITE "${finished}" "${text}")
file(INSTALL "${finished}" DESTINATION "${destination}")
