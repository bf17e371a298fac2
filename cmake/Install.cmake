# What `cmake --install` puts where: the program in bin/, and under share/ the
# desktop entry, the AppStream metainfo, the icon in the hicolor sizes, the
# manual page and the example blanks, so menus and software centres find it.
#
# The desktop entry starts the program with --documents: Path= can only name a
# fixed folder, so the program itself goes to «Вопроник» in the user's
# documents folder and copies the examples in (app/teachersfolder.h). Its
# actions «Руководство» and «Результаты» open the manual and the results page,
# installed with the documentation.

# The Debian changelog is the one record of releases: the metainfo and the
# manual page take the version and date of its newest entry.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/dist/debian/changelog ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${PROJECT_SOURCE_DIR}/dist/debian/changelog changelog_lines ENCODING UTF-8)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^vopronik \\(([^-)]+)-([0-9]+)\\)")
    message(FATAL_ERROR "dist/debian/changelog: cannot read the version of \"${changelog_head}\"")
endif()
set(VOPRONIK_PACKAGE_RELEASE ${CMAKE_MATCH_2})
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "dist/debian/changelog names version ${CMAKE_MATCH_1}, "
                        "the project ${PROJECT_VERSION}: add an entry for the new version")
endif()
foreach(line IN LISTS changelog_lines)
    if(line MATCHES "^ -- .+  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        set(day ${CMAKE_MATCH_1})
        set(year ${CMAKE_MATCH_3})
        set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
        list(FIND months ${CMAKE_MATCH_2} month)
        math(EXPR month "${month} + 1")
        string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
        string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
        set(VOPRONIK_RELEASE_DATE ${year}-${month}-${day})
        break()
    endif()
endforeach()
if(NOT VOPRONIK_RELEASE_DATE)
    message(FATAL_ERROR "dist/debian/changelog: the newest entry has no trailer line with a date")
endif()

set(dist_source ${PROJECT_SOURCE_DIR}/dist/unix)
set(VOPRONIK_DIST_DIR ${PROJECT_BINARY_DIR}/dist)
set(desktop_entry ${VOPRONIK_DIST_DIR}/${VOPRONIK_APP_ID}.desktop)
set(metainfo ${VOPRONIK_DIST_DIR}/${VOPRONIK_APP_ID}.metainfo.xml)
configure_file(${dist_source}/vopronik.desktop.in ${desktop_entry} @ONLY)
# AppStream 1.0 (Debian 13) names the developer in <developer>, with an id, and
# calls <developer_name> deprecated; 0.16 (Debian 12) knows only <developer_name>.
# The form follows the AppStream of the machine that builds, the newer one
# where there is none.
find_program(APPSTREAMCLI appstreamcli)
set(appstream_version 1.0)
if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} --version OUTPUT_VARIABLE appstream_output
                    ERROR_QUIET)
    if(appstream_output MATCHES "([0-9]+\\.[0-9]+(\\.[0-9]+)?)")
        set(appstream_version ${CMAKE_MATCH_1})
    endif()
endif()
string(REGEX REPLACE "\\.[^.]+$" "" developer_id ${VOPRONIK_APP_ID})
if(appstream_version VERSION_LESS 1.0)
    set(VOPRONIK_METAINFO_DEVELOPER
        "  <developer_name>Vopronik developers</developer_name>\n"
        "  <developer_name xml:lang=\"ru\">Разработчики Вопроника</developer_name>")
else()
    set(VOPRONIK_METAINFO_DEVELOPER
        "  <developer id=\"${developer_id}\">\n"
        "    <name>Vopronik developers</name>\n"
        "    <name xml:lang=\"ru\">Разработчики Вопроника</name>\n"
        "  </developer>")
endif()
string(CONCAT VOPRONIK_METAINFO_DEVELOPER ${VOPRONIK_METAINFO_DEVELOPER})
configure_file(${dist_source}/vopronik.metainfo.xml.in ${metainfo} @ONLY)
configure_file(${dist_source}/vopronik.1.in ${VOPRONIK_DIST_DIR}/vopronik.1 @ONLY)

install(TARGETS vopronik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop entry and the manual's doc-base entry name the installed manual,
# which only the install step knows: there "{docdir}" is filled in.
function(vopronik_install_with_docdir template name destination)
    install(CODE "
        set(template [[${template}]])
        set(name [[${name}]])
        set(destination [[${destination}]])
        set(docdir [[${CMAKE_INSTALL_DOCDIR}]])
        set(staging [[${VOPRONIK_DIST_DIR}/installed]])
        include([[${PROJECT_SOURCE_DIR}/cmake/InstallWithDocDir.cmake]])")
endfunction()
vopronik_install_with_docdir(${desktop_entry} ${VOPRONIK_APP_ID}.desktop
    ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: the scalable original, and fixed sizes rendered from it for the
# desktops and docks that want pixels.
include(cmake/IconRendering.cmake)
set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${VOPRONIK_ICON_SOURCE} DESTINATION ${icon_dir}/scalable/apps RENAME ${VOPRONIK_APP_ID}.svg)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
    set(VOPRONIK_ICON_SIZES 16 22 24 32 48 64 128 256)
    set(rendered_icons)
    foreach(size IN LISTS VOPRONIK_ICON_SIZES)
        set(png ${VOPRONIK_DIST_DIR}/icons/${size}/${VOPRONIK_APP_ID}.png)
        vopronik_render_icon(${size} ${png})
        list(APPEND rendered_icons ${png})
        install(FILES ${png} DESTINATION ${icon_dir}/${size}x${size}/apps)
    endforeach()
else()
    # Without the renderer, the hand-made 32 px picture stands for all sizes.
    message(STATUS "rsvg-convert not found: installing the 32 px icon only")
    set(VOPRONIK_ICON_SIZES 32)
    set(rendered_icons)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/vopronik.png
            DESTINATION ${icon_dir}/32x32/apps RENAME ${VOPRONIK_APP_ID}.png)
endif()

# Manual pages and changelogs are installed compressed; -n keeps the time
# stamp out, so the same sources give the same bytes.
find_program(GZIP gzip REQUIRED)
set(man_page ${VOPRONIK_DIST_DIR}/vopronik.1.gz)
set(changelog ${VOPRONIK_DIST_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${man_page}
    COMMAND ${GZIP} -9nc ${VOPRONIK_DIST_DIR}/vopronik.1 > ${man_page}
    DEPENDS ${VOPRONIK_DIST_DIR}/vopronik.1
    VERBATIM)
add_custom_command(OUTPUT ${changelog}
    COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/dist/debian/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/dist/debian/changelog
    VERBATIM)
add_custom_target(vopronik_dist ALL DEPENDS ${rendered_icons} ${man_page} ${changelog})
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The copyright file in Debian's machine-readable form, made from LICENSE: its
# holder line becomes the Copyright field, its text the licence paragraph.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
if(NOT license_text MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
    message(FATAL_ERROR "LICENSE: expected the MIT licence with one copyright line")
endif()
set(VOPRONIK_COPYRIGHT ${CMAKE_MATCH_1})
string(STRIP "${CMAKE_MATCH_2}" license_body)
string(REGEX REPLACE "\n\n" "\n.\n" license_body "${license_body}")
string(REGEX REPLACE "\n" "\n " license_body "${license_body}")
set(VOPRONIK_LICENSE_PARAGRAPH " ${license_body}")
configure_file(${PROJECT_SOURCE_DIR}/dist/debian/copyright.in ${VOPRONIK_DIST_DIR}/copyright @ONLY)

install(FILES ${VOPRONIK_DIST_DIR}/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB example_blanks ${PROJECT_SOURCE_DIR}/examples/*.txt)
install(FILES ${example_blanks} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
# The teacher's manual, one folder that opens in any browser, its pictures beside
# it; registered with doc-base, so Debian's documentation browsers list it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/manual/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/manual)
# Beside it the results page, which the manual links to, with its scripts, as
# the build made it (results/CMakeLists.txt).
install(DIRECTORY ${VOPRONIK_RESULTS_PAGE_DIR}/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/results)
vopronik_install_with_docdir(${dist_source}/vopronik-manual.doc-base vopronik-manual
    ${CMAKE_INSTALL_DATADIR}/doc-base)
