# Script mode (cmake -P), run at every build: writes OUT, a source file that stamps the
# commit the executable is built from into it (engine::SetAppBuildCommit), and rewrites it
# only when that commit changed, so an unchanged checkout relinks nothing.
#   -DSOURCE_DIR=<checkout> -DOUT=<file> [-DCOMMIT=<text>: use this instead of asking git]
# Outside a git checkout, or without git, the commit is empty and the version is the
# release number alone.
set(commit "${COMMIT}")
if(commit STREQUAL "")
  find_program(GIT_EXECUTABLE git)
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
                    OUTPUT_VARIABLE hash RESULT_VARIABLE rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(rc EQUAL 0 AND hash MATCHES "^[0-9a-f]+$")
      set(commit "g${hash}")
    endif()
  endif()
endif()
# Build metadata may hold only letters, digits, '.' and '-'.
if(NOT commit MATCHES "^[0-9A-Za-z.-]*$")
  message(WARNING "build commit '${commit}' has characters a version cannot hold; left out")
  set(commit "")
endif()
set(text "// Written by the build (cmake/BuildCommit.cmake): the commit this executable was built from.
#include \"engine/platform/AppVersion.h\"

namespace {
[[maybe_unused]] const bool stamped = (engine::SetAppBuildCommit(\"${commit}\"), true);
}  // namespace
")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
