# The pack check for a cross-built tree: tools/pack_check is configured with the host's compiler when this tree
# is configured, and built as a step of this tree's build whenever the reader or the check changes, so that
# nothing but this tree's own configure and build is needed. Sets DORAR_PACK_CHECK to the program's path.
set(pack_check_tree "${CMAKE_BINARY_DIR}/host-pack-check")
set(DORAR_PACK_CHECK "${pack_check_tree}/pack_check")
if(NOT EXISTS "${pack_check_tree}/CMakeCache.txt")
  message(STATUS "Configuring the host build of the pack check")
  # The cross toolchain's settings are this tree's alone; the sub-build finds the host's compiler itself.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=CC --unset=CXX --unset=CFLAGS --unset=CXXFLAGS --unset=LDFLAGS
            ${CMAKE_COMMAND} -S "${CMAKE_SOURCE_DIR}/tools/pack_check" -B "${pack_check_tree}" -G Ninja
            -DCMAKE_BUILD_TYPE=Release
    OUTPUT_QUIET
    RESULT_VARIABLE configured)
  if(NOT configured EQUAL 0)
    message(FATAL_ERROR "The host build of the pack check could not be configured (see above)")
  endif()
endif()
file(GLOB pack_check_sources CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/base/*.h" "${CMAKE_SOURCE_DIR}/base/CMakeLists.txt"
  "${CMAKE_SOURCE_DIR}/zip/*.cpp" "${CMAKE_SOURCE_DIR}/zip/*.h" "${CMAKE_SOURCE_DIR}/zip/CMakeLists.txt"
  "${CMAKE_SOURCE_DIR}/tools/pack_check/*" "${CMAKE_SOURCE_DIR}/install/*.h")
add_custom_command(OUTPUT "${DORAR_PACK_CHECK}"
  COMMAND ${CMAKE_COMMAND} --build "${pack_check_tree}"
  DEPENDS ${pack_check_sources}
  COMMENT "Building the pack check with the host's compiler"
  VERBATIM)
