# `cpack -G DEB` makes a Debian package of what cmake/Install.cmake installs.
# Its libraries come from the binary (dpkg-shlibdeps); the packages added here
# are the ones the program loads by name at run time, which no linker sees.

set(CPACK_PACKAGE_NAME vopronik)
set(CPACK_PACKAGE_VENDOR "Вопроник developers")
set(CPACK_PACKAGE_CONTACT "Вопроник developers <developers@vopronik.example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-checking test web pages from plain-text blanks")
set(CPACK_PACKAGE_DESCRIPTION
    "Vopronik turns a test blank, a plain-text file of questions with one right and
two wrong answers each, into a multiple-choice test as a single web page. A
student opens the page in any current browser, marks the answers and presses a
button: the page itself says which answers were right.
.
The program has a Russian interface. Its manual for teachers, in Russian, is
/usr/share/doc/vopronik/manual/index.html; example blanks are in
/usr/share/doc/vopronik/examples.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VOPRONIK_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VOPRONIK_SITE_ADDRESS})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Russian translations make the dialogs' buttons read "Да", "Нет",
# "Отмена"; Liberation Sans gives the Arial of the windows its metrics.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation2")
# Pages open in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")

include(CPack)
