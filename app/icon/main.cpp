// Writes the application icon as PNGs for the desktop's icon theme, at build time:
//   ulasgrove-icon OUT_DIR [SIZE...]   writes OUT_DIR/<SIZE>.png (default: every size)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/ScreenCapture.h"
#include "game/fx/AppIcon.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ulasgrove-icon OUT_DIR [SIZE...]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    // Covers every bad form: "64px" leaves end at the p, an empty argument gives 0, and a number
    // too long for strtol comes back as the largest or smallest long, outside the range. All sizes
    // are checked before the first file is written.
    if (*end != '\0' || size < 1 || size > 4096) {
      std::fprintf(stderr, "ulasgrove-icon: not a size: '%s'\n", argv[i]);
      return 2;
    }
    sizes.push_back(static_cast<int>(size));
  }
  if (sizes.empty()) {
    sizes.assign(std::begin(ug::AppIcon::Sizes), std::end(ug::AppIcon::Sizes));
  }
  std::error_code ec;
  // The error is not read here: a folder that could not be made shows up as the failed write
  // below.
  std::filesystem::create_directories(out, ec);
  for (const int size : sizes) {
    const std::filesystem::path file = out / (std::to_string(size) + ".png");
    // Stops at the first failure; icons already written stay.
    if (!engine::ScreenCapture::WritePng(file, size, size, ug::AppIcon::Paint(size))) {
      std::fprintf(stderr, "ulasgrove-icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
