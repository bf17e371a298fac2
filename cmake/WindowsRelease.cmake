# The Windows program: its resources (icon, version, manifest), the folder it
# runs from, the setup program and the portable zip.
#
# Qt is linked statically (its build is a third smaller, which keeps a fresh
# machine's test run in budget). The LGPL's relinking terms are met by the
# program's own source (MIT) and the exact Qt source, both shipped beside the
# setup program (release/qt-source and release/vopronik-*-source.zip); Qt's
# licence texts go into the program folder.

enable_language(RC)
# Apps and Features and the files' properties show it to the teacher.
set(VOPRONIK_PUBLISHER "Разработчики Вопроника")

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
include(cmake/IconRendering.cmake)
find_program(ICOTOOL icotool REQUIRED)
find_program(MAKENSIS makensis REQUIRED)

set(windows_dir ${PROJECT_BINARY_DIR}/windows)
set(VOPRONIK_ICO ${windows_dir}/vopronik.ico)
set(icon_pngs)
foreach(size IN ITEMS 16 20 24 32 40 48 64 128 256)
    set(png ${windows_dir}/icon-${size}.png)
    vopronik_render_icon(${size} ${png})
    list(APPEND icon_pngs ${png})
endforeach()
# 256 px is stored as PNG inside the icon, the smaller sizes as bitmaps.
list(REMOVE_ITEM icon_pngs ${windows_dir}/icon-256.png)
add_custom_command(OUTPUT ${VOPRONIK_ICO}
    COMMAND ${ICOTOOL} --create --output=${VOPRONIK_ICO} ${icon_pngs}
            --raw=${windows_dir}/icon-256.png
    DEPENDS ${icon_pngs} ${windows_dir}/icon-256.png
    COMMENT "Making the program icon"
    VERBATIM)
add_custom_target(vopronik_icon_file DEPENDS ${VOPRONIK_ICO})

set(VOPRONIK_MANIFEST ${PROJECT_SOURCE_DIR}/dist/windows/vopronik.manifest)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/vopronik.rc.in ${windows_dir}/vopronik.rc @ONLY)
target_sources(vopronik PRIVATE ${windows_dir}/vopronik.rc)
set_source_files_properties(${windows_dir}/vopronik.rc PROPERTIES
    OBJECT_DEPENDS "${VOPRONIK_ICO};${VOPRONIK_MANIFEST}")
add_dependencies(vopronik vopronik_icon_file)

# The uninstall command: waits for the uninstaller that setup writes beside it.
# Built beside the program folder's stage, as the zip leaves it out.
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/uninstall.rc.in ${windows_dir}/uninstall.rc @ONLY)
add_executable(vopronik_uninstall WIN32 ${PROJECT_SOURCE_DIR}/dist/windows/uninstall_windows.cpp
    ${PROJECT_SOURCE_DIR}/dist/windows/leftovers_windows.cpp
    ${windows_dir}/uninstall.rc)
set_source_files_properties(${windows_dir}/uninstall.rc PROPERTIES
    OBJECT_DEPENDS "${VOPRONIK_ICO};${VOPRONIK_MANIFEST}")
set_target_properties(vopronik_uninstall PROPERTIES
    OUTPUT_NAME uninstall RUNTIME_OUTPUT_DIRECTORY ${windows_dir} AUTOMOC OFF)
target_link_options(vopronik_uninstall PRIVATE -municode)
target_link_libraries(vopronik_uninstall PRIVATE vopronik_common)
add_dependencies(vopronik_uninstall vopronik_icon_file)
set(uninstall_command ${windows_dir}/uninstall.exe)

# The program folder, as installed and as zipped: the program, Qt's Russian
# texts for its buttons, the licences, the example blanks, the teacher's
# manual and the results page.
set(VOPRONIK_QT_TRANSLATION /usr/share/qt6/translations/qtbase_ru.qm CACHE FILEPATH
    "Qt's Russian translation, shipped beside the program")
if(NOT EXISTS ${VOPRONIK_QT_TRANSLATION})
    message(FATAL_ERROR "${VOPRONIK_QT_TRANSLATION} is missing (Debian's qt6-translations-l10n)")
endif()
# Beside the program and the tests in the build folder too, as in the installed folder.
configure_file(${VOPRONIK_QT_TRANSLATION} ${PROJECT_BINARY_DIR}/qtbase_ru.qm COPYONLY)
get_filename_component(qt_prefix ${Qt6_DIR}/../../.. ABSOLUTE)
set(VOPRONIK_QT_LICENSES ${qt_prefix}/qt-licenses)
set(VOPRONIK_QT_SOURCE ${qt_prefix}/qt-source)
# The licence summary names the Qt source of this build (Debian 12: 6.4.2+dfsg-10,
# Debian 13: 6.8.2+dfsg-9+deb13u2 …) and the security patches applied to it.
file(GLOB qt_dsc ${VOPRONIK_QT_SOURCE}/qt6-base_*.dsc)
if(NOT qt_dsc MATCHES "qt6-base_([^/]+)\\.dsc$")
    message(FATAL_ERROR "${VOPRONIK_QT_SOURCE} holds no qt6-base source package")
endif()
set(VOPRONIK_QT_DEBIAN_VERSION ${CMAKE_MATCH_1})
file(GLOB qt_patches RELATIVE ${VOPRONIK_QT_SOURCE}
     ${VOPRONIK_QT_SOURCE}/*.diff ${VOPRONIK_QT_SOURCE}/*.patch)
list(SORT qt_patches)
list(JOIN qt_patches "\n      " VOPRONIK_QT_PATCHES)
# libzip and the zlib it is linked with, for the SCORM packages: their terms
# beside Qt's, and the notes name their Debian sources.
get_filename_component(libzip_prefix ${libzip_DIR}/../../.. ABSOLUTE)
set(VOPRONIK_LIBZIP_LICENSES ${libzip_prefix}/licenses)
file(STRINGS ${libzip_prefix}/debian-version VOPRONIK_LIBZIP_DEBIAN_VERSION LIMIT_COUNT 1)
execute_process(COMMAND dpkg-query -W -f=\${Version} libz-mingw-w64-dev
                OUTPUT_VARIABLE VOPRONIK_ZLIB_DEBIAN_VERSION RESULT_VARIABLE zlib_query)
if(NOT zlib_query EQUAL 0 OR NOT VOPRONIK_LIBZIP_DEBIAN_VERSION)
    message(FATAL_ERROR "the versions of libzip and zlib for Windows are unknown")
endif()
set(licenses_notes ${windows_dir}/licenses.txt)
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/licenses.txt ${licenses_notes} @ONLY)

set(stage ${windows_dir}/stage)
set(release ${PROJECT_BINARY_DIR}/release)
set(setup ${release}/vopronik-${PROJECT_VERSION}-setup.exe)
set(portable ${release}/vopronik-${PROJECT_VERSION}-portable.zip)
# The program's own source as committed, the other half of what the LGPL asks for.
set(source_zip ${release}/vopronik-${PROJECT_VERSION}-source.zip)
find_package(Git REQUIRED)
file(GLOB example_blanks ${PROJECT_SOURCE_DIR}/examples/*.txt)
file(GLOB_RECURSE teacher_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/manual/*
     ${PROJECT_SOURCE_DIR}/results/*)

# The licence page: a Russian summary above the MIT text, which stays the binding
# one; its paragraphs are joined into lines the page wraps to its width. With
# a byte-order mark the text is UTF-8 whatever input character set makensis has.
set(license_page ${windows_dir}/license-page.txt)
set(license_summary ${PROJECT_SOURCE_DIR}/dist/windows/license-summary.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${license_summary} ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${license_summary} license_page_text)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "([^\n])\n([^\n])" "\\1 \\2" license_text "${license_text}")
string(ASCII 239 187 191 utf8_bom)
file(CONFIGURE OUTPUT ${license_page} CONTENT "${utf8_bom}${license_page_text}${license_text}"
    @ONLY NEWLINE_STYLE CRLF)

configure_file(${PROJECT_SOURCE_DIR}/dist/windows/setup.nsi.in ${windows_dir}/setup.nsi @ONLY)
add_custom_command(OUTPUT ${setup} ${portable} ${source_zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${release}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/Вопроник/licenses
            ${stage}/Вопроник/examples ${release}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:vopronik> ${VOPRONIK_QT_TRANSLATION}
            ${stage}/Вопроник
    COMMAND ${CMAKE_COMMAND} -E copy ${example_blanks} ${stage}/Вопроник/examples
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/docs/manual
            ${stage}/Вопроник/manual
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${VOPRONIK_RESULTS_PAGE_DIR}
            ${stage}/Вопроник/results
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${licenses_notes}
            ${stage}/Вопроник/licenses
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${VOPRONIK_QT_LICENSES}
            ${stage}/Вопроник/licenses/qt
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${VOPRONIK_LIBZIP_LICENSES}
            ${stage}/Вопроник/licenses
    COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 ${windows_dir}/setup.nsi
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
            ${CMAKE_COMMAND} -E tar cf ${portable} --format=zip Вопроник
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${VOPRONIK_QT_SOURCE} ${release}/qt-source
    COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=zip
            --prefix=vopronik-${PROJECT_VERSION}/ --output=${source_zip} HEAD
    DEPENDS vopronik vopronik_uninstall ${windows_dir}/setup.nsi ${example_blanks} ${teacher_pages}
            vopronik_results_page ${VOPRONIK_RESULTS_PAGE_DIR}/results.html
            ${VOPRONIK_QT_TRANSLATION}
            ${licenses_notes} ${PROJECT_SOURCE_DIR}/LICENSE
            ${license_page}
    COMMENT "Making the setup program, the portable zip and the source zip"
    VERBATIM)
add_custom_target(windows_release ALL DEPENDS ${setup} ${portable} ${source_zip})
set(VOPRONIK_SETUP ${setup})
set(VOPRONIK_PORTABLE ${portable})
