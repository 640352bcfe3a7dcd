#pragma once
// Compiles the authored content folder into the package's assets folder in the
// game's own formats: hashed object files for the tables, packs, level event
// files and asset catalogues, plus the baked level scenes. Checks first and
// writes nothing when a problem is found.
#include <filesystem>
#include <string>
#include <vector>

namespace ug::tools {

// Notes (figures such as the sounds' size and build time) go to `notes` when given.
bool BuildContent(const std::filesystem::path& contentDir, const std::filesystem::path& assetsDir,
                  std::vector<std::string>& problems, std::vector<std::string>* notes = nullptr);

}  // namespace ug::tools
