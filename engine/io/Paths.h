#pragma once
// Where the game's files live: the writable data folder and the read-only package
// folder, plus the "jar:file://<package>!/assets/<name>" form package files are
// requested by.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writable data folder: the override if set, else $XDG_DATA_HOME/UlasGrove, else
// ~/.local/share/UlasGrove. Not created here (CreateFolder does that).
std::filesystem::path DataFolder();
// Empty path clears the override (the --data-dir flag sets it).
void SetDataFolder(const std::filesystem::path& folder);

// Package folder: the override if set, else PackageFolderBeside(the executable's folder).
// Its "assets" subfolder holds the packaged data files.
std::filesystem::path PackageFolder();
// The package for an executable in `exeFolder`: an installed game keeps its executables
// in <prefix>/bin and its package in <prefix>/share/ulasgrove; a build keeps them in
// <build>/app and <build>/package. The first of those holding assets, else `exeFolder`.
std::filesystem::path PackageFolderBeside(const std::filesystem::path& exeFolder);
void SetPackageFolder(const std::filesystem::path& folder);

// "jar:file://" + PackageFolder() + "!/assets/" + name.
std::string PackageUrl(std::string_view name);

// Maps a package URL to the file inside <package>/assets. Returns nullopt (and logs)
// when the text is not of that form or the name would leave the assets folder
// (absolute names, ".." parts, empty names).
std::optional<std::filesystem::path> ResolvePackageUrl(std::string_view url);

// Creates the folder and its parents; true when it exists afterwards.
bool CreateFolder(const std::filesystem::path& folder);

}  // namespace engine
