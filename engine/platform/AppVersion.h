#pragma once
// The game's version. The release number ("0.1.0") comes from the project version and is
// what published versions are compared with; the build version adds the commit the
// executable was built from as build metadata ("0.1.0+gabc1234") and is what players see
// (credits, --version). An executable stamps its commit before main (see the build's
// generated BuildCommit.cpp); without one the build version is the release number.
#include <string>

namespace engine {

// "MAJOR.MINOR.PATCH".
const std::string& AppVersion();
// AppVersion() + "+" + commit, or AppVersion() when no commit is known.
std::string AppBuildVersion();
// The commit this executable was built from ("gabc1234"); empty clears it.
void SetAppBuildCommit(const std::string& commit);
const std::string& AppBuildCommit();

}  // namespace engine
