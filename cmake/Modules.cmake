# ug_module(<target> DIRS <dir>... DEPS <dep>... [TEST_DEPS <lib>...] [TEST_GROUP <group>])
#
# Makes one library from every .cpp in the given folders (an INTERFACE library
# while a folder is still empty), and one test program per folder group:
#   tests/<dir>/*.cpp             -> test_<target>               (label unit)
#   tests/<dir>/integration/*.cpp -> test_<target>_integration   (label integration)
#   tests/<dir>/render/*.cpp      -> test_<target>_render        (label render)
#   tests/<dir>/conformance/*.cpp -> test_<target>_conformance   (label conformance)
# With TEST_GROUP the folder's tests go into the group's programs instead
# (test_<group>, test_<group>_integration, ...), which ug_test_group(<group>) makes
# once every library of the group exists: several small libraries, four programs.
# TEST_DEPS are linked into the test programs too (ug_testsupport_game).
# Folders are globbed so parallel work on separate subsystems never edits this file.
#
# Every line is also written into the library graph (<build>/module-graph.tsv) that
# ug_include_check() checks the sources' includes against (scripts/check-includes).
function(ug_module target)
  cmake_parse_arguments(M "" "TEST_GROUP" "DIRS;DEPS;TEST_DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS M_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
    # A web/ folder holds a module's browser backend: only the web build has it.
    foreach(f IN LISTS found)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
      if(NOT rel MATCHES "(^|/)web/")
        list(APPEND sources ${f})
      endif()
    endforeach()
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()

  list(JOIN M_DIRS " " dirs)
  list(JOIN M_DEPS " " deps)
  set_property(GLOBAL APPEND_STRING PROPERTY UG_MODULE_GRAPH "${target}\t${dirs}\t${deps}\n")
  set_property(GLOBAL APPEND PROPERTY UG_MODULE_DIRS ${M_DIRS})

  if(M_TEST_GROUP)
    set_property(GLOBAL APPEND PROPERTY UG_TEST_GROUP_${M_TEST_GROUP}_DIRS ${M_DIRS})
    set_property(GLOBAL APPEND PROPERTY UG_TEST_GROUP_${M_TEST_GROUP}_LIBS ${target} ${M_TEST_DEPS})
  else()
    ug_tests(${target} DIRS ${M_DIRS} LIBS ${target} ${M_TEST_DEPS})
  endif()
endfunction()

# The test programs of the libraries that named <group> as their TEST_GROUP.
function(ug_test_group group)
  get_property(dirs GLOBAL PROPERTY UG_TEST_GROUP_${group}_DIRS)
  get_property(libs GLOBAL PROPERTY UG_TEST_GROUP_${group}_LIBS)
  list(REMOVE_DUPLICATES libs)
  ug_tests(${group} DIRS ${dirs} LIBS ${libs})
endfunction()

# ug_tests(<name> DIRS <dir>... LIBS <lib>...): test_<name>[_<kind>] from the folders' tests.
function(ug_tests name)
  cmake_parse_arguments(T "" "" "DIRS;LIBS" ${ARGN})
  foreach(kind IN ITEMS unit integration render conformance)
    set(tests "")
    foreach(dir IN LISTS T_DIRS)
      if(kind STREQUAL "unit")
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
      else()
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/${kind}/*.cpp)
      endif()
      list(APPEND tests ${found})
    endforeach()
    if(tests)
      if(kind STREQUAL "unit")
        set(exe test_${name})
      else()
        set(exe test_${name}_${kind})
      endif()
      add_executable(${exe} ${tests})
      target_link_libraries(${exe} PRIVATE ${T_LIBS} ug_testsupport GTest::gmock)
      target_compile_definitions(${exe} PRIVATE UG_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                UG_BINARY_DIR="${PROJECT_BINARY_DIR}")
      if(exe STREQUAL "test_game_play_render")
        # The GL driver's dynamic TLS blocks can crash LeakSanitizer's thread scan at exit
        # of the level's render tests (a "Tracer caught signal 11" after every test
        # passed); leaks are still checked, only thread-local roots are not scanned.
        gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${kind}
                             ENVIRONMENT "LSAN_OPTIONS=use_tls=0")
      else()
        gtest_discover_tests(${exe} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${kind})
      endif()
    endif()
  endforeach()
endfunction()

# The include check, once every ug_module line has run: writes the library graph into
# the build folder and checks every header and source of the libraries' folders
# against it on each build where one of them (or the graph) changed. An include the
# graph does not allow fails the build; docs/architecture.md has the rules.
function(ug_include_check)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  get_property(graph GLOBAL PROPERTY UG_MODULE_GRAPH)
  set(graph_file ${CMAKE_BINARY_DIR}/module-graph.tsv)
  file(CONFIGURE OUTPUT ${graph_file} CONTENT "${graph}" @ONLY)
  get_property(dirs GLOBAL PROPERTY UG_MODULE_DIRS)
  set(globs "")
  foreach(dir IN LISTS dirs)
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${dir}/*.h ${PROJECT_SOURCE_DIR}/${dir}/*.cpp
                      ${PROJECT_SOURCE_DIR}/${dir}/*.c)
  endforeach()
  file(GLOB_RECURSE checked CONFIGURE_DEPENDS ${globs})
  set(script ${PROJECT_SOURCE_DIR}/scripts/check-includes)
  set(exceptions ${PROJECT_SOURCE_DIR}/cmake/include-exceptions.txt)
  set(stamp ${CMAKE_BINARY_DIR}/include-check.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${script} --graph ${graph_file} --root ${PROJECT_SOURCE_DIR}
            --exceptions ${exceptions}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${script} ${exceptions} ${graph_file} ${checked}
    COMMENT "Checking the includes against the library graph"
    VERBATIM)
  add_custom_target(include_check ALL DEPENDS ${stamp})
  # The checker's own test: a small tree it must refuse and one it must accept.
  add_test(NAME check_includes
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/scripts/check_includes_test.py ${script})
  set_tests_properties(check_includes PROPERTIES LABELS unit)
endfunction()

# Shared test helpers (fixtures, temporary folders, log capture) and the tests' main.
file(GLOB UG_TESTSUPPORT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
add_library(ug_testsupport STATIC ${UG_TESTSUPPORT_SOURCES})
target_link_libraries(ug_testsupport PUBLIC engine_core GTest::gmock GTest::gtest)
target_include_directories(ug_testsupport INTERFACE ${PROJECT_SOURCE_DIR})

# The game's test support (tests/support/game): the packaged level session and booted
# game fixtures and the record builders. Programs of the level's modules name it in
# TEST_DEPS.
file(GLOB UG_TESTSUPPORT_GAME_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/game/*.cpp)
add_library(ug_testsupport_game STATIC ${UG_TESTSUPPORT_GAME_SOURCES})
target_link_libraries(ug_testsupport_game PUBLIC ug_testsupport game_menu)
target_compile_definitions(ug_testsupport_game PRIVATE UG_BINARY_DIR="${PROJECT_BINARY_DIR}")
