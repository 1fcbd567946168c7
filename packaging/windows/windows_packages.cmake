# The Windows packages, from the executables of this build: the installer
# (NSIS, installer.nsi) and the zip for users who do not install. Made by the
# target weektimer_windows_packages, which ./dev package builds.
set(windows_name ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(installer ${WEEKTIMER_PACKAGE_DIR}/${windows_name}-setup.exe)
set(zip ${WEEKTIMER_PACKAGE_DIR}/${windows_name}.zip)
set(windows_dir ${CMAKE_CURRENT_LIST_DIR})
set(staging ${PROJECT_BINARY_DIR}/packaging/${windows_name})
# Made with weektimer-calc.exe, by ui/win32.
set(icon ${PROJECT_BINARY_DIR}/ui/win32/pictures/icon0.ico)
find_program(WEEKTIMER_MAKENSIS makensis)

configure_file(${windows_dir}/README.txt.in ${PROJECT_BINARY_DIR}/packaging/README.txt @ONLY
               NEWLINE_STYLE CRLF)

add_custom_command(OUTPUT ${installer}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEEKTIMER_PACKAGE_DIR}
  COMMAND ${WEEKTIMER_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
          -DPUBLISHER=${WEEKTIMER_WEB_ADDRESS} -DCALC_EXE=$<TARGET_FILE:weektimer-calc>
          -DCLI_EXE=$<TARGET_FILE:weektimer> -DICON=${icon} -DOUTFILE=${installer}
          ${windows_dir}/installer.nsi
  DEPENDS weektimer weektimer-calc ${windows_dir}/installer.nsi VERBATIM)

# The zip holds one folder, so that unpacking it puts nothing loose.
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${staging} ${WEEKTIMER_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:weektimer-calc> $<TARGET_FILE:weektimer>
          ${PROJECT_BINARY_DIR}/packaging/README.txt ${staging}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip --mtime=${WEEKTIMER_RELEASE_DATE}
          ${windows_name}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/packaging
  DEPENDS weektimer weektimer-calc ${PROJECT_BINARY_DIR}/packaging/README.txt VERBATIM)

if(WEEKTIMER_MAKENSIS)
  add_custom_target(weektimer_windows_packages DEPENDS ${installer} ${zip})
else()
  add_custom_target(weektimer_windows_packages
    COMMAND ${CMAKE_COMMAND} -E echo "makensis not found: install Debian's nsis"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
