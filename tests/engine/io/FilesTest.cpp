// Data and package folders, package URLs, whole-file reads and atomic writes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// The bytes carry no terminator, so Bytes("") is an empty vector and stands for a file of zero
// length.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
}  // namespace

// An explicit folder wins over XDG_DATA_HOME, which wins over HOME. The environment and the
// explicit folder belong to the whole process, so both are put back at the end for the tests that
// run after this one.
TEST(Paths, DataFolderFollowsOverrideThenXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the pointer from getenv may no longer hold the old text after setenv
  // changes the variable.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(DataFolder(), fs::path("/tmp/xdg-test/UlasGrove"));
  // A relative path and an empty one are both passed over in favour of the folder under HOME. The
  // expected path is built from HOME, so the test needs that variable set.
  for (const char* ignored : {"relative/ignored", ""}) {
    setenv("XDG_DATA_HOME", ignored, 1);
    EXPECT_EQ(DataFolder(), fs::path(std::getenv("HOME")) / ".local/share/UlasGrove") << ignored;
  }
  SetDataFolder("/tmp/explicit");
  EXPECT_EQ(DataFolder(), fs::path("/tmp/explicit"));
  // An empty path takes the explicit folder away again.
  SetDataFolder({});
  // Unset and empty are different states of a variable, so one that was not there before is
  // removed rather than set to "".
  if (oldXdg)
    setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST(Paths, PackageFolderDefaultsToTheExecutablesFolder) {
  EXPECT_EQ(PackageFolder(), fs::read_symlink("/proc/self/exe").parent_path());
  SetPackageFolder("/opt/pkg");
  // The folder goes before the "!" and the asset name after "/assets/", so callers give names
  // relative to the assets folder.
  EXPECT_EQ(PackageUrl("Level/lp1000.bin"), "jar:file:///opt/pkg!/assets/Level/lp1000.bin");
  SetPackageFolder({});
}

// Starting from the executable's folder, an installed program finds ../share/ulasgrove and a built
// one finds ../package. Either counts only once it has an assets folder inside; otherwise the
// executable's own folder is the answer.
TEST(Paths, InstalledAndBuiltExecutablesFindTheirPackage) {
  ugtest::TempDir prefix;
  fs::create_directories(prefix / "bin");
  EXPECT_EQ(PackageFolderBeside(prefix / "bin"), prefix / "bin");
  fs::create_directories(prefix / "share/ulasgrove");  // no assets yet: not a package
  EXPECT_EQ(PackageFolderBeside(prefix / "bin"), prefix / "bin");
  fs::create_directories(prefix / "share/ulasgrove/assets");
  EXPECT_EQ(PackageFolderBeside(prefix / "bin"), prefix / "share/ulasgrove");

  ugtest::TempDir build;
  fs::create_directories(build / "package/assets");
  // The folder build/app is never made, which shows that the search needs only its path.
  EXPECT_EQ(PackageFolderBeside(build / "app"), build / "package");
}

TEST(Paths, PackageUrlsMapIntoTheAssetsFolderOnly) {
  struct Case { const char* url; const char* path; };  // path null: refused
  // A URL is refused when its scheme or its "!" is missing, or when the asset name is empty, has
  // ".." or a backslash in it, or starts with a slash. The last matters because joining an
  // absolute path with fs::path drops the left side: "/opt/pkg/assets" / "/etc/passwd" is
  // "/etc/passwd".
  for (const Case c : {
           // The accepted rows also fix where the URL is split. A lone "!" stays part of the
           // folder, as in /opt/p!k, and the first "!/assets/" is the one that counts, so a later
           // one stays in the name a!/assets/b.
           Case{"jar:file:///opt/pkg!/assets/tower.bin", "/opt/pkg/assets/tower.bin"},
           Case{"jar:file:///opt/pkg!/assets/Level/lp1000.bin", "/opt/pkg/assets/Level/lp1000.bin"},
           Case{"jar:file:///opt/p!k!/assets/x.bin", "/opt/p!k/assets/x.bin"},
           Case{"jar:file:///opt/pkg!/assets/a!/assets/b", "/opt/pkg/assets/a!/assets/b"},
           Case{"jar:file:///opt/pkg!/assets/../secret", nullptr},
           Case{"jar:file:///opt/pkg!/assets/Level/../../x", nullptr},
           Case{"jar:file:///opt/pkg!/assets//etc/passwd", nullptr},
           Case{"jar:file:///opt/pkg!/assets/", nullptr},
           Case{"jar:file:///opt/pkg!/assets/a\\..\\b", nullptr},
           Case{"file:///opt/pkg!/assets/tower.bin", nullptr},
           Case{"jar:file:///opt/pkg/assets/tower.bin", nullptr},
       }) {
    const auto p = ResolvePackageUrl(c.url);
    if (c.path) {
      ASSERT_TRUE(p) << c.url;
      EXPECT_EQ(*p, fs::path(c.path)) << c.url;
    } else {
      EXPECT_FALSE(p) << c.url;
    }
  }
}

TEST(Files, ReadsPackageAndPlainFiles) {
  ugtest::TempDir dir;
  fs::create_directories(dir / "assets/Level");
  ugtest::WriteText(dir / "assets/Level/lp.bin", "pack");
  SetPackageFolder(dir.Path());
  const auto bytes = ReadPackageFile(PackageUrl("Level/lp.bin"));
  // Reset before the ASSERT, which leaves the test on failure and would let the temporary folder
  // stay set for later tests.
  SetPackageFolder({});
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, Bytes("pack"));
  EXPECT_TRUE(Exists(dir / "assets/Level/lp.bin"));
  EXPECT_FALSE(Exists(dir / "missing"));
  LogCapture log;
  EXPECT_FALSE(ReadFile(dir / "missing"));
  EXPECT_FALSE(ReadFile(dir.Path()));  // a folder is not a file
  EXPECT_EQ(ReadTextFile(dir / "assets/Level/lp.bin"), "pack");
}

TEST(Files, AppendMakesTheFileThenAddsToIt) {
  ugtest::TempDir dir;
  EXPECT_TRUE(AppendToFile(dir / "log.jsonl", "a\n"));
  EXPECT_TRUE(AppendToFile(dir / "log.jsonl", "b\n"));
  EXPECT_EQ(ReadTextFile(dir / "log.jsonl"), "a\nb\n");
  // Appending makes a missing file but not a missing folder.
  EXPECT_FALSE(AppendToFile(dir / "missing/log.jsonl", "a\n"));
}

TEST(Files, MappedFilesHoldTheWholeFile) {
  ugtest::TempDir dir;
  // With pages of 4096 bytes this is a little over 73 pages, so the end falls inside a page. The
  // different last byte shows up a view that stops short or repeats.
  std::string big(300000, 'x');
  big.back() = 'y';
  // The empty file must still give a value, with an empty span. It is a case of its own because
  // mmap refuses a length of zero.
  for (const std::string& text : {std::string("pack"), std::string(), big}) {
    ugtest::WriteText(dir / "f.bin", text);
    auto mapped = MapFile(dir / "f.bin");
    ASSERT_TRUE(mapped) << text.size();
    // Still whole after a move, and as ReadFile reads it.
    MappedFile held = std::move(*mapped);
    // The span owns nothing, so it is taken from the new owner after the move, and held must live
    // as long as b is read.
    const std::span<const uint8_t> b = held.bytes();
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.end()), *ReadFile(dir / "f.bin")) << text.size();
    EXPECT_EQ(b.size(), text.size());
  }
  LogCapture log;
  EXPECT_FALSE(MapFile(dir / "missing"));
  EXPECT_FALSE(MapFile(dir.Path()));
}

TEST(Files, AtomicWriteReplacesAndKeepsOneBackup) {
  ugtest::TempDir dir;
  const fs::path f = dir / "pddata.bin";
  ASSERT_TRUE(WriteFileAtomic(f, Bytes("one")));
  // The first write replaces nothing, so there is nothing to back up.
  EXPECT_FALSE(Exists(BackupPathFor(f)));
  ASSERT_TRUE(WriteFileAtomic(f, Bytes("two")));
  ASSERT_TRUE(WriteFileAtomic(f, Bytes("three")));
  EXPECT_EQ(ugtest::ReadText(f), "three");
  // The backup is one generation deep: writing "three" moved "two" there, and "one" is gone.
  EXPECT_EQ(ugtest::ReadText(BackupPathFor(f)), "two");
  // Empty content is a valid write that leaves an empty file, not a failure.
  ASSERT_TRUE(WriteFileAtomic(f, Bytes("")));
  EXPECT_EQ(ugtest::ReadText(f), "");
  // Only the target and its backup remain: no temporary files left behind.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 2u);
}

TEST(Files, FailedAtomicWriteLeavesTheOldFile) {
  ugtest::TempDir dir;
  LogCapture log;
  // The target is a folder: the final rename fails.
  fs::create_directories(dir / "taken/inside");
  EXPECT_FALSE(WriteFileAtomic(dir / "taken", Bytes("x")));
  EXPECT_TRUE(fs::is_directory(dir / "taken/inside"));
  // The folder does not exist.
  EXPECT_FALSE(WriteFileAtomic(dir / "nofolder/file", Bytes("x")));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
  // The one entry is the folder "taken", so "nofolder" was not created on the way either.
  EXPECT_EQ(entries, 1u);  // no temporary file left

  // A read-only folder (root ignores permissions, so only without it).
  if (::geteuid() != 0) {
    const fs::path ro = dir / "ro";
    fs::create_directories(ro);
    ASSERT_TRUE(WriteFileAtomic(ro / "settings.sav", Bytes("old")));
    ::chmod(ro.c_str(), 0555);
    // An EXPECT carries on after a failure, so the chmod below still runs and gives back the write
    // permission needed to delete what is in the folder.
    EXPECT_FALSE(WriteFileAtomic(ro / "settings.sav", Bytes("new")));
    ::chmod(ro.c_str(), 0755);
    EXPECT_EQ(ugtest::ReadText(ro / "settings.sav"), "old");
  }
  // One matching message is enough here; the check does not tell which of the failed writes logged
  // it.
  EXPECT_TRUE(log.HasPart("Cannot"));
}

// A write killed between creating its temporary file and renaming it leaves the file
// behind; the next start clears such leftovers of dead processes and nothing else.
TEST(Files, StaleTemporaryFilesOfDeadWritersAreRemoved) {
  ugtest::TempDir dir;
  // The child serves only to give a process id that was real and is now dead. It leaves through
  // _exit, which runs no destructors or exit handlers, so it cannot delete the parent's temporary
  // folder.
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ::waitpid(dead, nullptr, 0);
  // The child has been waited for by now. Until then it would be a zombie, whose id still counts
  // as existing for kill(pid, 0).
  const std::string d = std::to_string(dead), me = std::to_string(::getpid());
  // Two name shapes count as leftovers: the target's name with ".tmp", the process id, "_" and a
  // number, and the backup's name with ".tmp" and the process id alone.
  const std::vector<std::string> stale = {"pddata.bin.tmp" + d + "_0", "pddata.bin.tmp" + d + "_17",
                                          "pddata.bin.bak.tmp" + d, "settings.sav.tmp" + d + "_3"};
  // These stay because their writer is this live process, or because the name misses the shape: no
  // process id, no number after it, a letter where digits belong, or nothing before ".tmp".
  const std::vector<std::string> kept = {"pddata.bin",          "pddata.bin.bak",     "pddata.bin.tmp" + me + "_0",
                                         "pddata.bin.bak.tmp" + me, "pddata.bin.tmp",  "pddata.bin.tmp" + d,
                                         "pddata.bin.tmp" + d + "_", "pddata.bin.tmp" + d + "_x", "notes.tmp12a_1",
                                         ".tmp" + d + "_1"};
  for (const auto& name : stale) ugtest::WriteText(dir / name, "x");
  for (const auto& name : kept) ugtest::WriteText(dir / name, "x");
  fs::create_directories(dir / "sub");
  // The name would match, but the clearing does not go into subfolders.
  ugtest::WriteText(dir / "sub" / ("pddata.bin.tmp" + d + "_0"), "x");

  EXPECT_EQ(RemoveStaleAtomicTemps(dir.Path()), static_cast<int>(stale.size()));
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::exists(dir / "sub" / ("pddata.bin.tmp" + d + "_0")));
  // A folder that does not exist counts as nothing to remove.
  EXPECT_EQ(RemoveStaleAtomicTemps(dir / "missing"), 0);
}
