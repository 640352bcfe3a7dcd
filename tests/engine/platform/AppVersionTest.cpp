/*
 * Checks the form of the release number and that the build version appends "+commit" only when a
 * commit is set; the commit is shared state, so the test saves it first and puts it back last.
 */
#include "engine/platform/AppVersion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

namespace engine {
namespace {

TEST(AppVersion, ReleaseNumberHasThreePartsAndTheBuildVersionAddsTheCommitAsMetadata) {
  const std::string& v = AppVersion();
  EXPECT_EQ(v.find_first_not_of("0123456789."), std::string::npos) << v;
  EXPECT_EQ(std::count(v.begin(), v.end(), '.'), 2) << v;
  const std::string stamped = AppBuildCommit();  // what this test program was built with
  SetAppBuildCommit("gabc1234");
  EXPECT_EQ(AppBuildVersion(), AppVersion() + "+gabc1234");
  SetAppBuildCommit("");
  EXPECT_EQ(AppBuildVersion(), AppVersion());
  SetAppBuildCommit(stamped);
}

}  // namespace
}  // namespace engine
