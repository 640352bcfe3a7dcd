/*
 * Works out where the writable data and the package files lie, and maps package URLs to file
 * paths. Two process-wide overrides win over the environment and the executable's location, and
 * are consulted on each call, so a change applies from the next lookup. ResolvePackageUrl takes
 * the package folder from the URL text itself, not from the override in force when it runs.
 */
#include "engine/io/Paths.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// A function-local static is built on first use, so the override can be set even while other
// globals are still being constructed.
fs::path& DataOverride() {
  static fs::path p;
  return p;
}
fs::path& PackageOverride() {
  static fs::path p;
  return p;
}
constexpr std::string_view kUrlScheme = "jar:file://";
constexpr std::string_view kAssetsMark = "!/assets/";
// Where an executable finds its package, from the folder above its own: installed in
// <prefix>/bin, or built in <build>/app.
constexpr std::string_view kInstalledPackage = "share/ulasgrove";
constexpr std::string_view kBuildPackage = "package";
}  // namespace

fs::path DataFolder() {
  if (!DataOverride().empty()) return DataOverride();
  // The XDG rules have a relative value ignored; an unset or empty one falls through to HOME as
  // well.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "UlasGrove";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "UlasGrove";
  return fs::current_path() / "UlasGrove";
}

void SetDataFolder(const fs::path& folder) { DataOverride() = folder; }

fs::path PackageFolder() {
  if (!PackageOverride().empty()) return PackageOverride();
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return fs::current_path();
  return PackageFolderBeside(exe.parent_path());
}

fs::path PackageFolderBeside(const fs::path& exeFolder) {
  for (const std::string_view beside : {kInstalledPackage, kBuildPackage}) {
    const fs::path folder = exeFolder.parent_path() / beside;
    std::error_code ec;
    // For an executable in /opt/game/bin the first try is /opt/game/share/ulasgrove/assets. With
    // the error_code form, a folder that can't be examined counts as absent instead of throwing.
    if (fs::is_directory(folder / "assets", ec)) return folder;
  }
  return exeFolder;
}

void SetPackageFolder(const fs::path& folder) { PackageOverride() = folder; }

std::string PackageUrl(std::string_view name) {
  return std::string(kUrlScheme) + PackageFolder().string() + std::string(kAssetsMark) + std::string(name);
}

std::optional<fs::path> ResolvePackageUrl(std::string_view url) {
  if (url.substr(0, kUrlScheme.size()) != kUrlScheme) {
    LogError("Package path without \"jar:file://\": " + std::string(url));
    return std::nullopt;
  }
  const std::string_view rest = url.substr(kUrlScheme.size());
  // The first mark ends the package path, so a name can never move the package folder.
  const size_t mark = rest.find(kAssetsMark);
  if (mark == std::string_view::npos) {
    LogError("Package path without \"!/assets/\": " + std::string(url));
    return std::nullopt;
  }
  const fs::path package(std::string(rest.substr(0, mark)));
  const std::string_view name = rest.substr(mark + kAssetsMark.size());
  const fs::path rel(std::string{name});
  bool bad = name.empty() || rel.is_absolute() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
             name.find('\0') != std::string_view::npos;
  // Compared part by part, so "a..b" passes while "a/../b" is refused.
  for (const fs::path& part : rel) bad = bad || part == ".." || part == ".";
  if (bad) {
    LogError("Package file name leaves the assets folder: " + std::string(name));
    return std::nullopt;
  }
  return package / "assets" / rel;
}

bool CreateFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // create_directories returns false for a folder that already existed, so its result can't serve
  // as the answer.
  return fs::is_directory(folder, ec);
}

}  // namespace engine
