# What a library of ours shows the targets that link it: its own headers, by
# the paths the code includes them by ("settings/eeprom_image.h"), and no
# other part of the tree.
#
#   weektimer_export_headers(TARGET FOLDER...)
#
# The include root TARGET exports is a folder of its own in the build tree
# that holds only a link to each FOLDER of the sources (as the cross build
# stages the host's header libraries). A file that includes a header of a
# library its target does not link fails to compile, so the links of the
# targets are the layering; scripts/check-layers checks what they cannot.
function(weektimer_export_headers target)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  foreach(folder IN LISTS ARGN)
    set(link ${root}/${folder})
    cmake_path(GET link PARENT_PATH parent)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${link})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
