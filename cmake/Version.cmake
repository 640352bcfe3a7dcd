# The game's version: the release number is the project version; the executables also
# carry the commit they were built from (see engine/platform/AppVersion.h).
# -DUG_BUILD_COMMIT=<text> names the commit of a build outside a git checkout.
set(UG_BUILD_COMMIT "" CACHE STRING "Commit named in the version when not built from a git checkout")

set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/platform/AppVersion.cpp
  PROPERTIES COMPILE_DEFINITIONS "UG_APP_VERSION=\"${PROJECT_VERSION}\"")

set(UG_BUILD_COMMIT_SOURCE ${CMAKE_BINARY_DIR}/generated/BuildCommit.cpp)
set(UG_BUILD_COMMIT_COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUT=${UG_BUILD_COMMIT_SOURCE}
    -DCOMMIT=${UG_BUILD_COMMIT} -P ${CMAKE_CURRENT_LIST_DIR}/BuildCommit.cmake)
execute_process(COMMAND ${UG_BUILD_COMMIT_COMMAND})
add_custom_target(ug_build_commit
  COMMAND ${UG_BUILD_COMMIT_COMMAND}
  BYPRODUCTS ${UG_BUILD_COMMIT_SOURCE}
  VERBATIM)
foreach(exe IN ITEMS ulasgrove gdtool)
  if(TARGET ${exe})
    target_sources(${exe} PRIVATE ${UG_BUILD_COMMIT_SOURCE})
    add_dependencies(${exe} ug_build_commit)
  endif()
endforeach()
