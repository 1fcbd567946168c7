# The name of the mutex each of our Windows programs holds while it runs:
# the installer and the uninstaller look for it (packaging/windows).
set(WEEKTIMER_RUNNING_MARK "weektimer-running")
# The version information's and the installer's copyright line.
set(WEEKTIMER_LEGAL_COPYRIGHT "© 2026 weektimer maintainers; GPL-3.0-or-later")

# Windows resources every executable of ours carries: the version information
# with the project's version, in English and in Russian, and its manifest.
#
#   weektimer_add_windows_resources(TARGET "File description" path/to/file.manifest
#                                   ["Описание файла"])
function(weektimer_add_windows_resources target description manifest)
  set(WEEKTIMER_RC_TARGET ${target})
  set(WEEKTIMER_RC_DESCRIPTION "${description}")
  set(WEEKTIMER_RC_DESCRIPTION_RU "${description}")
  if(ARGC GREATER 3)
    set(WEEKTIMER_RC_DESCRIPTION_RU "${ARGV3}")
  endif()
  cmake_path(ABSOLUTE_PATH manifest OUTPUT_VARIABLE WEEKTIMER_RC_MANIFEST)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # A changed manifest must rebuild the resources that embed it.
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${WEEKTIMER_RC_MANIFEST})
endfunction()
