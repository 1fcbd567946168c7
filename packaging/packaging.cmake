# What users install: the Debian package (the package preset, made by CPack)
# and, in the Windows build, the installer and the zip. ./dev package makes
# all three in WEEKTIMER_PACKAGE_DIR; ./dev test package checks them.
set(WEEKTIMER_PACKAGE_DIR "${PROJECT_BINARY_DIR}/packages" CACHE PATH
    "Folder the packages are written to")
option(WEEKTIMER_PACKAGING "Make the Debian package and its checks (the package preset)" OFF)

# The release the packages carry; the version itself is the project's.
set(WEEKTIMER_RELEASE_DATE "2026-12-20")
set(WEEKTIMER_RELEASE_NOTE_EN "Packages: a Debian package and a Windows installer.")
set(WEEKTIMER_RELEASE_NOTE_RU "Пакеты: пакет Debian и установщик для Windows.")
# The publisher's address backwards is the reverse-DNS name AppStream wants.
string(REPLACE "." ";" address_labels "${WEEKTIMER_WEB_ADDRESS}")
list(REVERSE address_labels)
list(JOIN address_labels "." WEEKTIMER_APP_ID)
execute_process(COMMAND date -u -R -d "${WEEKTIMER_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE WEEKTIMER_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
# The release as a time stamp, for what dates itself: the manual page, the zip.
execute_process(COMMAND date -u +%s -d "${WEEKTIMER_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE WEEKTIMER_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(WEEKTIMER_MAINTAINER "weektimer maintainers <maintainers@${WEEKTIMER_WEB_ADDRESS}>")

# The window as docs/screenshot.png shows it, where the publisher's site serves it.
set(WEEKTIMER_SCREENSHOT_URL "https://${WEEKTIMER_WEB_ADDRESS}/docs/screenshot.png" CACHE STRING
    "Address of the window's screenshot (docs/screenshot.png) for software centres")
set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})

if(WIN32)
  include(${packaging_dir}/windows/windows_packages.cmake)
  return()
endif()
if(NOT WEEKTIMER_PACKAGING)
  return()
endif()

include(GNUInstallDirs)
find_program(WEEKTIMER_HELP2MAN help2man REQUIRED)
find_program(WEEKTIMER_GZIP gzip REQUIRED)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(generated ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${generated})

# Man pages. weektimer's comes from its own --help, so it cannot drift from
# the program; the window has no --help (an argument other than /ih is a
# file to open), so its short page is written by hand. Both carry the
# release's date, not the day they were built (help2man takes it from
# SOURCE_DATE_EPOCH).
add_custom_command(OUTPUT ${generated}/weektimer.1
  COMMAND ${CMAKE_COMMAND} -E env WEEKTIMER=$<TARGET_FILE:weektimer>
          SOURCE_DATE_EPOCH=${WEEKTIMER_RELEASE_EPOCH}
          ${WEEKTIMER_HELP2MAN} --no-info --no-discard-stderr
          --name "EEPROM code and firmware files of the weekly timer"
          --include ${packaging_dir}/weektimer.h2m --output ${generated}/weektimer.1
          ${packaging_dir}/all_help.sh
  DEPENDS weektimer ${packaging_dir}/weektimer.h2m ${packaging_dir}/all_help.sh VERBATIM)
configure_file(${packaging_dir}/weektimer-calc.1.in ${generated}/weektimer-calc.1 @ONLY)
configure_file(${packaging_dir}/changelog.in ${generated}/changelog @ONLY)
# Debian wants these compressed at the highest level, without a time stamp.
set(compressed)
foreach(file weektimer.1 weektimer-calc.1 changelog)
  add_custom_command(OUTPUT ${generated}/${file}.gz
    COMMAND ${WEEKTIMER_GZIP} -9nkf ${generated}/${file}
    DEPENDS ${generated}/${file} VERBATIM)
  list(APPEND compressed ${generated}/${file}.gz)
endforeach()
add_custom_target(weektimer_package_files ALL DEPENDS ${compressed})

configure_file(${packaging_dir}/metainfo.xml.in
               ${generated}/${WEEKTIMER_APP_ID}.calc.metainfo.xml @ONLY)

install(FILES ${generated}/weektimer.1.gz ${generated}/weektimer-calc.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${generated}/${WEEKTIMER_APP_ID}.calc.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_dir}/weektimer.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME weektimer)
install(FILES ${packaging_dir}/copyright ${generated}/changelog.gz DESTINATION ${doc_dir})

# What Debian's own packages drop too: the compilers' version notes (strip
# leaves them). Runs after the programs' own install rules.
foreach(program weektimer weektimer-calc)
  install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
    \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}
    COMMAND_ERROR_IS_FATAL ANY)")
endforeach()

# The Debian package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_OUTPUT_FILE_PREFIX ${WEEKTIMER_PACKAGE_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "${WEEKTIMER_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # weektimer_VERSION_ARCHITECTURE.deb
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${WEEKTIMER_WEB_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window names Arial and Arial Narrow; Liberation Sans and its Narrow are
# their metric twins, so the captions fit as drawn. Without them the window
# shrinks what does not fit.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The synopsis is the project's description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The timer, built on a microcontroller, keeps eight switching intervals with
their weekdays, the clock time it starts from after a reset and a correction
of its clock rate in its data EEPROM. weektimer-calc sets those values in one
window, shows a hexadecimal summary after every change and saves the Intel
HEX lines of the EEPROM area for the timer's firmware file.
.
The weektimer command does the same from options or a JSON settings file,
shows the settings a firmware file holds and patches them into it.")
include(CPack)

enable_testing()
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/package ${PROJECT_BINARY_DIR}/tests/package)
