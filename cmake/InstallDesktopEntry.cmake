# Run by `cmake --install` (and so by cpack): writes the desktop entry with the
# manual's installed path, which only the install step knows, since the prefix
# may be given then (cpack installs with /usr).
#
# Expects: entry_template, entry_name, datadir, docdir (relative or absolute).
if(IS_ABSOLUTE "${docdir}")
    set(installed_docdir "${docdir}")
else()
    set(installed_docdir "${CMAKE_INSTALL_PREFIX}/${docdir}")
endif()
file(READ "${entry_template}" entry)
string(REPLACE "{docdir}" "${installed_docdir}" entry "${entry}")
get_filename_component(template_folder "${entry_template}" DIRECTORY)
set(finished "${template_folder}/installed/${entry_name}")
file(WRITE "${finished}" "${entry}")
file(INSTALL "${finished}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${datadir}/applications")
