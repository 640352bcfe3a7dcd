// Hashed object files: body + SHA-256, the shared digest statics, and every failure
// giving false with a log line.
#include <gtest/gtest.h>

#include "engine/codec/FieldsEqual.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "game/data/GDLoader.h"
#include "tests/engine/codec/SampleRecords.h"
#include "tests/support/TempDir.h"

using ug::GDLoader;
namespace fs = std::filesystem;

namespace {

// The assertion ends just this helper, not the calling test, which runs on after a failed write.
void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(engine::WriteFileAtomic(p, bytes, {false}));
}

// A missing file reads as empty here, so callers check the size or content themselves.
std::vector<uint8_t> FileBytes(const fs::path& p) { return engine::ReadFile(p).value_or(std::vector<uint8_t>{}); }

}  // namespace

TEST(GDLoader, SaveThenLoadRoundTripsWithMatchingDigest) {
  ugtest::TempDir dir;
  const auto in = sample::MakeSample();
  const std::string path = (dir / "pddata.bin").string();
  ASSERT_TRUE(GDLoader::SaveGameData(in, path));
  // After a save the stored digest is all zeros, so nothing matches until the next read.
  EXPECT_EQ(GDLoader::FileHash, std::vector<uint8_t>(32, 0));
  // MemHash comes from the body just written, while FileHash is filled by reading a file. Both are
  // shared statics, so they describe the latest operation and not a particular file.
  EXPECT_EQ(GDLoader::MemHash.size(), 32u);
  EXPECT_FALSE(GDLoader::IsHashMatched());

  const auto file = FileBytes(path);
  ASSERT_GT(file.size(), 32u);
  // The digest is the last 32 bytes of the file, after the body.
  EXPECT_EQ(std::vector<uint8_t>(file.end() - 32, file.end()), GDLoader::MemHash);

  sample::GDTowerPack out;
  ASSERT_TRUE(GDLoader::LoadProgressData(path, out));
  EXPECT_TRUE(GDLoader::IsHashMatched());
  std::string diff;
  EXPECT_TRUE(engine::FieldsEqual(in, out, &diff)) << diff;
  EXPECT_TRUE(GDLoader::FileExist(path));
  EXPECT_FALSE(GDLoader::FileExist((dir / "nothing.bin").string()));
}

TEST(GDLoader, ChangedDigestOrBodyLoadsButDoesNotMatch) {
  ugtest::TempDir dir;
  const std::string path = (dir / "tower.bin").string();
  ASSERT_TRUE(GDLoader::SaveGameData(sample::MakeSample(), path));
  const auto good = FileBytes(path);

  auto digestChanged = good;
  // Size minus 32 is the first digest byte, so the body itself stays intact.
  digestChanged[good.size() - 32] ^= 1;
  WriteBytes(path, digestChanged);
  sample::GDTowerPack out;
  // Loading succeeds with a wrong digest. A caller that cares has to ask IsHashMatched afterwards,
  // before another load or save replaces the shared digests.
  ASSERT_TRUE(GDLoader::LoadData(path, out));
  EXPECT_FALSE(GDLoader::IsHashMatched());

  // A changed letter inside a string: the body still reads, the digest tells.
  auto bodyChanged = good;
  // Swapping one letter for another keeps the string's length, so the reader still finds the
  // following fields in place.
  const std::string needle = "Thornback";
  auto at = std::search(bodyChanged.begin(), bodyChanged.end(), needle.begin(), needle.end());
  ASSERT_NE(at, bodyChanged.end());
  *at = 'X';
  WriteBytes(path, bodyChanged);
  ASSERT_TRUE(GDLoader::LoadData(path, out));
  EXPECT_EQ(out.bosses[0].BaseName, "Xhornback");
  EXPECT_FALSE(GDLoader::IsHashMatched());
}

TEST(GDLoader, UnreadableFilesGiveFalseAndALogLine) {
  ugtest::TempDir dir;
  const std::string path = (dir / "bad.bin").string();
  // Sizes 0 and 31 cannot hold a digest. Size 32 leaves an empty body, which the reader reports as
  // truncated at offset 0, and 40 leaves eight bytes that are no valid header.
  struct Case { size_t size; const char* log; };
  for (const Case c : {Case{0, "is shorter than its 32-byte digest"}, Case{31, "is shorter than its 32-byte digest"},
                       Case{32, "nrbf: truncated data at offset 0"}, Case{40, "nrbf: not a serialization header"}}) {
    WriteBytes(path, std::vector<uint8_t>(c.size, 0x41));
    engine::LogCapture log;
    // Starts filled, so the size check below can show that a failed load leaves the caller's
    // object as it was.
    sample::GDTowerPack out = sample::MakeSample();
    EXPECT_FALSE(GDLoader::LoadData(path, out)) << c.size;
    EXPECT_TRUE(log.HasPart(std::string("GDLoader: ") + path + ": ")) << c.size;
    EXPECT_TRUE(log.HasPart(c.log)) << c.size;
    EXPECT_EQ(out.towerList.size(), 5u);  // untouched
  }
  // Exactly 32 bytes: an empty body, and its digest is still recorded.
  WriteBytes(path, std::vector<uint8_t>(32, 7));
  sample::GDTowerPack out;
  // The digest is split off and recorded before the body is parsed, so FileHash changes even
  // though the load fails.
  EXPECT_FALSE(GDLoader::LoadData(path, out));
  EXPECT_EQ(GDLoader::FileHash, std::vector<uint8_t>(32, 7));

  engine::LogCapture log;
  EXPECT_FALSE(GDLoader::LoadData((dir / "missing.bin").string(), out));
  EXPECT_TRUE(log.HasPart("cannot read the file"));
}

TEST(GDLoader, WrongRootTypeIsRefused) {
  ugtest::TempDir dir;
  const std::string path = (dir / "creature.bin").string();
  // The file itself is well formed; just the class at its root differs from the one the caller
  // asks for.
  ASSERT_TRUE(GDLoader::SaveGameData(sample::GDWeaponMod{3, 4}, path));
  engine::LogCapture log;
  sample::GDTowerPack out;
  EXPECT_FALSE(GDLoader::LoadData(path, out));
  EXPECT_TRUE(log.Has("GDLoader: " + path + ": nrbf: expected class GDTowerPack, found GDWeaponMod"));
}

TEST(GDLoader, LoadsGameDataThroughThePackagePath) {
  ugtest::TempDir dir;
  // Package URLs resolve below the "assets" folder of the package folder, so the test file has to
  // be placed there.
  fs::create_directories(dir / "assets/Level");
  ASSERT_TRUE(GDLoader::SaveGameData(sample::MakeSample(), (dir / "assets/Level/lp1000.bin").string()));
  engine::SetPackageFolder(dir.Path());
  sample::GDTowerPack out;
  EXPECT_TRUE(GDLoader::LoadGameData(engine::PackageUrl("Level/lp1000.bin"), out));
  EXPECT_TRUE(GDLoader::IsHashMatched());
  engine::LogCapture log;
  // This path would lead back to the existing file, but one that climbs with ".." is refused.
  EXPECT_FALSE(GDLoader::LoadGameData(engine::PackageUrl("../assets/Level/lp1000.bin"), out));
  EXPECT_FALSE(GDLoader::LoadGameData(engine::PackageUrl("tower.bin"), out));
  // The package folder is global state and would otherwise still point to the deleted temp
  // directory in later tests.
  engine::SetPackageFolder({});
}

TEST(GDLoader, FailedSaveReturnsFalseAndKeepsTheOldFile) {
  ugtest::TempDir dir;
  const std::string path = (dir / "pddata.bin").string();
  ASSERT_TRUE(GDLoader::SaveGameData(sample::MakeSample(), path));
  const auto before = FileBytes(path);
  // Saving over an existing file moves the old content to ".bak".
  ASSERT_TRUE(GDLoader::SaveGameData(sample::GDTowerPack{}, path));
  EXPECT_EQ(FileBytes(path + ".bak"), before);  // previous generation kept

  engine::LogCapture log;
  // The target name is taken by a directory with content, so the save cannot replace it.
  fs::create_directories(dir / "taken/x");
  EXPECT_FALSE(GDLoader::SaveGameData(sample::MakeSample(), (dir / "taken").string()));
  EXPECT_TRUE(log.HasPart("save failed"));
  EXPECT_TRUE(fs::is_directory(dir / "taken/x"));
}

TEST(GDLoader, CompareHashOnlyComparesFullDigests) {
  const std::vector<uint8_t> a(32, 1), b(32, 1), shortOne(31, 1), empty;
  std::vector<uint8_t> c(32, 1);
  c[31] = 2;
  EXPECT_TRUE(GDLoader::CompareHash(a, b));
  EXPECT_FALSE(GDLoader::CompareHash(a, c));
  // Lists that are not 32 bytes long pass as equal without a comparison. That is why a reset
  // FileHash holds 32 zeros: an empty one would pass against anything.
  EXPECT_TRUE(GDLoader::CompareHash(a, shortOne));
  EXPECT_TRUE(GDLoader::CompareHash(empty, c));
  GDLoader::ResetFileHash();
  EXPECT_EQ(GDLoader::FileHash, std::vector<uint8_t>(32, 0));
}
