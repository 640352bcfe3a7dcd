/*
 * Keeps a compile-time version and a commit set at run time, joined afresh on each call.
 */
#include "engine/platform/AppVersion.h"

#ifndef UG_APP_VERSION
#define UG_APP_VERSION "0.0.0"
#endif

namespace engine {

namespace {
// Created on first use, so a static initialiser elsewhere can set it before main.
std::string& Commit() {
  static std::string commit;
  return commit;
}
}  // namespace

const std::string& AppVersion() {
  static const std::string version = UG_APP_VERSION;
  return version;
}

std::string AppBuildVersion() {
  return Commit().empty() ? AppVersion() : AppVersion() + "+" + Commit();
}

void SetAppBuildCommit(const std::string& commit) { Commit() = commit; }

const std::string& AppBuildCommit() { return Commit(); }

}  // namespace engine
