# The Debian package (cpack -G DEB, or scripts/package.sh). The version is the
# project's; the dependencies come from the programs' shared libraries
# (dpkg-shlibdeps) plus the plugin that draws the SVG icons, which no program
# links to.
set(CPACK_PACKAGE_NAME vesksaveeditor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The VeskSaveEditor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the saved games of Vesk")
set(CPACK_PACKAGE_DESCRIPTION
    "VeskSaveEditor shows a saved game of the Russian-language role-playing
game Vesk on tabbed pages where it can be changed: the party's money, level,
attributes, skills, traits and abilities, the open districts of each city,
two global restrictions and the save's script variables. The command-line
tool vesk-save edits saves with the same core.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_${CMAKE_SYSTEM_PROCESSOR}")

set(VESK_PACKAGE_MAINTAINER "The VeskSaveEditor developers <vesksaveeditor@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VESK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VESK_BUILD_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_GENERATOR DEB)
include(CPack)
