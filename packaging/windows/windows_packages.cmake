# The Windows packages, from the executables of this build: the installer
# (NSIS, installer.nsi) and the zip for users who do not install. Made by the
# target weektimer_windows_packages, which ./dev package builds.
set(windows_name ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
set(installer ${WEEKTIMER_PACKAGE_DIR}/${windows_name}-setup.exe)
set(zip ${WEEKTIMER_PACKAGE_DIR}/${windows_name}.zip)
set(windows_dir ${CMAKE_CURRENT_LIST_DIR})
# Made with weektimer-calc.exe, by ui/win32.
set(icon ${PROJECT_BINARY_DIR}/ui/win32/pictures/icon0.ico)
find_program(WEEKTIMER_MAKENSIS makensis)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The texts beside the programs, with Windows' line ends: the read-me, the
# licence and the notices of the parts of other projects the programs hold.
set(texts_dir ${PROJECT_BINARY_DIR}/packaging)
configure_file(${windows_dir}/README.txt.in ${texts_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${texts_dir}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/THIRD-PARTY.txt ${texts_dir}/THIRD-PARTY.txt @ONLY
               NEWLINE_STYLE CRLF)
set(texts ${texts_dir}/README.txt ${texts_dir}/LICENSE.txt ${texts_dir}/THIRD-PARTY.txt)

add_custom_command(OUTPUT ${installer}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEEKTIMER_PACKAGE_DIR}
  COMMAND ${WEEKTIMER_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
          -DPUBLISHER=${WEEKTIMER_WEB_ADDRESS} "-DCOPYRIGHT=${WEEKTIMER_LEGAL_COPYRIGHT}"
          -DRUNNING_MARK=${WEEKTIMER_RUNNING_MARK} -DCALC_EXE=$<TARGET_FILE:weektimer-calc>
          -DCLI_EXE=$<TARGET_FILE:weektimer> -DLICENSE=${texts_dir}/LICENSE.txt
          -DTHIRD_PARTY=${texts_dir}/THIRD-PARTY.txt -DICON=${icon} -DOUTFILE=${installer}
          ${windows_dir}/installer.nsi
  DEPENDS weektimer weektimer-calc ${windows_dir}/installer.nsi ${texts} VERBATIM)

# The zip holds one folder, so that unpacking it puts nothing loose.
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEEKTIMER_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E env WEEKTIMER_RELEASE_EPOCH=${WEEKTIMER_RELEASE_EPOCH}
          ${Python3_EXECUTABLE} ${windows_dir}/make_zip.py ${zip} ${windows_name}
          $<TARGET_FILE:weektimer-calc> $<TARGET_FILE:weektimer> ${texts}
  DEPENDS weektimer weektimer-calc ${windows_dir}/make_zip.py ${texts} VERBATIM)

if(WEEKTIMER_MAKENSIS)
  add_custom_target(weektimer_windows_packages DEPENDS ${installer} ${zip})
else()
  add_custom_target(weektimer_windows_packages
    COMMAND ${CMAKE_COMMAND} -E echo "makensis not found: install Debian's nsis"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
