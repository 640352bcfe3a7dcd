#pragma once
// Language files: reading them at run time, and building them from the authored
// sources in content/strings (one JSON file per language) for the package.
//
// Source form, content/strings/<dirPrefix>.json:
//   {"language": "ja", "strings": {"~AppEnergyRecharged": "...", "50000101": "...", ...}}
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/localisation/GDString.h"

namespace ug {

// Trims surrounding white space, including the no-break and ideographic spaces.
std::string TrimText(std::string_view s);
// The same without a copy: the trimmed part of `s`.
std::string_view TrimTextView(std::string_view s);

// Reads a language file from the package's asset folder; false (logged) when unreadable.
bool LoadLanguageFile(const std::string& file, GDStringPack& out);

// The program keys every language must define.
const std::vector<std::string>& RequiredProgramKeys();

// Reads one source file into a pack (keys in file order); false with problems added.
bool ReadLanguageSource(const std::filesystem::path& jsonFile, GDStringPack& out, std::vector<std::string>& problems);

// Checks the five sources: each readable; the same key set in every language; every
// program key and every key in `contentKeys` present; no value empty; no text left in
// English in the other languages. Returns true when nothing was found.
bool CheckLanguageSources(const std::filesystem::path& contentStringsDir, const std::vector<std::string>& contentKeys,
                          std::vector<std::string>& problems);

// Checks the sources, then writes the five language files into assetsDir and copies the
// fonts they name into assetsDir/Fonts. Returns true when everything was written.
bool BuildLanguageFiles(const std::filesystem::path& contentStringsDir, const std::filesystem::path& assetsDir,
                        std::vector<std::string>& problems, const std::vector<std::string>& contentKeys = {});

// Where the fonts the language list names are found on this machine.
std::vector<std::filesystem::path> FontSearchFolders();

}  // namespace ug
