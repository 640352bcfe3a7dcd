# ug_module(<target> DIRS <dir>... DEPS <dep>... [TEST_DEPS <lib>...])
#
# Makes one library from every .cpp in the given folders (an INTERFACE library
# while a folder is still empty), and one test program per folder group:
#   tests/<dir>/*.cpp             -> test_<target>               (label unit)
#   tests/<dir>/integration/*.cpp -> test_<target>_integration   (label integration)
#   tests/<dir>/render/*.cpp      -> test_<target>_render        (label render)
#   tests/<dir>/conformance/*.cpp -> test_<target>_conformance   (label conformance)
# TEST_DEPS are linked into the module's test programs too (ug_testsupport_game).
# Folders are globbed so parallel work on separate subsystems never edits this file.
function(ug_module target)
  cmake_parse_arguments(M "" "" "DIRS;DEPS;TEST_DEPS" ${ARGN})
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

  foreach(kind IN ITEMS unit integration render conformance)
    set(tests "")
    foreach(dir IN LISTS M_DIRS)
      if(kind STREQUAL "unit")
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
      else()
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/${kind}/*.cpp)
      endif()
      list(APPEND tests ${found})
    endforeach()
    if(tests)
      if(kind STREQUAL "unit")
        set(exe test_${target})
      else()
        set(exe test_${target}_${kind})
      endif()
      add_executable(${exe} ${tests})
      target_link_libraries(${exe} PRIVATE ${target} ug_testsupport ${M_TEST_DEPS} GTest::gmock)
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

# Shared test helpers (fixtures, temporary folders, log capture) and the tests' main.
file(GLOB UG_TESTSUPPORT_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
add_library(ug_testsupport STATIC ${UG_TESTSUPPORT_SOURCES})
target_link_libraries(ug_testsupport PUBLIC engine_core GTest::gmock GTest::gtest)
target_include_directories(ug_testsupport INTERFACE ${PROJECT_SOURCE_DIR})

# The game's test support (tests/support/game): the packaged level session fixture and
# the record builders. Programs of the level's modules name it in TEST_DEPS.
file(GLOB UG_TESTSUPPORT_GAME_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/game/*.cpp)
add_library(ug_testsupport_game STATIC ${UG_TESTSUPPORT_GAME_SOURCES})
target_link_libraries(ug_testsupport_game PUBLIC ug_testsupport game_play)
target_compile_definitions(ug_testsupport_game PRIVATE UG_BINARY_DIR="${PROJECT_BINARY_DIR}")
