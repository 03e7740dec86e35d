# zeb_layer_check(<target> <folder> <allowed folder>...): every build of
# <target> first checks that the sources and headers in <folder> include
# only the allowed folders (paths relative to the project root).
function(zeb_layer_check target dir)
  set(allowed ${ARGN})
  string(REPLACE ";" "," allowed_arg "${allowed}")
  file(GLOB watched CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.h ${PROJECT_SOURCE_DIR}/${dir}/*.cc)
  string(REPLACE "/" "_" stamp_name "${dir}")
  set(stamp ${CMAKE_BINARY_DIR}/layer-checks/${stamp_name}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER_DIR=${PROJECT_SOURCE_DIR}/${dir} -DALLOWED=${allowed_arg}
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_layer.cmake
    DEPENDS ${watched} ${PROJECT_SOURCE_DIR}/cmake/check_layer.cmake
    COMMENT "Checking the includes of ${dir}"
    VERBATIM)
  add_custom_target(layer_check_${stamp_name} DEPENDS ${stamp})
  add_dependencies(${target} layer_check_${stamp_name})
endfunction()
