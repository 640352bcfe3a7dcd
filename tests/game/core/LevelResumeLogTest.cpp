// The resume file: what is appended reads back; a file cut at any byte reads as the
// records before the cut; a damaged record with more after it, a file of another build
// and a file for another save are discarded at start, and the file is removed.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/codec/Digest.h"
#include "engine/io/Files.h"
#include "game/core/LevelResume.h"
#include "game/core/LevelResumeLog.h"
#include "game/player/PDManager.h"
#include "tests/support/TempDir.h"

using namespace ug;

namespace {

using T = LevelCommandType;

LevelResumeHeader Header() {
  LevelResumeHeader h;
  h.gameVersion = "0.1.0+gtest";
  h.diskSaveDigest = engine::ToHex(engine::Sha256(std::vector<uint8_t>{9, 9, 9}));
  h.firstStart = 800000000;
  h.replay.level = "1000:2";
  h.replay.seed = "4";
  h.replay.bot = "basic";
  h.replay.startSave = {1, 2, 3, 4, 5};
  return h;
}

const std::vector<LevelCommand> kCommands = {
    LevelCommand::At(30, T::Dismiss), LevelCommand::At(90, T::Build, {0, 2}, 1000101),
    LevelCommand::At(200, T::Pause, {}, 0, true), LevelCommand::Pressing(260, "menu.resume")};

// A file with the header, the commands and a progress record after the second command;
// `ends` gets the byte offset at which each record ends.
std::string WriteLog(const std::filesystem::path& file, std::vector<size_t>* ends = nullptr) {
  LevelResumeWriter w;
  std::string error;
  EXPECT_TRUE(w.Start(file, Header(), &error)) << error;
  auto mark = [&] {
    if (ends) ends->push_back(std::filesystem::file_size(file));
  };
  mark();
  for (size_t i = 0; i < kCommands.size(); ++i) {
    EXPECT_TRUE(w.AppendCommand(kCommands[i]));
    mark();
    if (i == 1) {
      EXPECT_TRUE(w.AppendProgress({120, 1, 2.5f, 800000004}));
      mark();
    }
  }
  EXPECT_TRUE(w.AppendSaved({"ab12", true}));
  mark();
  w.Close();
  return *engine::ReadTextFile(file);
}

TEST(LevelResumeLog, WhatIsAppendedReadsBack) {
  ugtest::TempDir dir;
  const std::filesystem::path file = dir.Path() / "resume.bin";
  const std::string bytes = WriteLog(file);
  std::string error;
  const std::optional<LevelResumeState> s = ReadLevelResumeLog(file, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->header.gameVersion, "0.1.0+gtest");
  EXPECT_EQ(s->header.diskSaveDigest, Header().diskSaveDigest);
  EXPECT_EQ(s->header.firstStart, 800000000);
  LevelReplay want = Header().replay;
  want.commands = kCommands;
  EXPECT_EQ(s->header.replay, want);
  EXPECT_EQ(s->last.frame, 260);  // the last command comes after the progress record
  EXPECT_EQ(s->last.wave, 1);
  EXPECT_FLOAT_EQ(s->last.playtime, 2.5f);
  EXPECT_EQ(s->last.wallTime, 800000004);
  ASSERT_EQ(s->saves.size(), 1u);
  EXPECT_EQ(s->saves[0].digest, "ab12");
  EXPECT_TRUE(s->saves[0].levelEnd);
  EXPECT_EQ(s->validBytes, bytes.size());
  EXPECT_FALSE(s->tornTail);
}

// However the process or the power went, the file reads as the records written whole.
TEST(LevelResumeLog, AFileCutAtAnyByteReadsAsTheRecordsBeforeTheCut) {
  ugtest::TempDir dir;
  std::vector<size_t> ends;
  const std::string bytes = WriteLog(dir.Path() / "resume.bin", &ends);
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    std::string error;
    const std::optional<LevelResumeState> s = ParseLevelResumeLog(bytes.substr(0, cut), &error);
    if (cut < ends[0]) {
      EXPECT_FALSE(s) << cut;
      EXPECT_EQ(error.find("cut short before its header") != std::string::npos || cut == 0, true) << error;
      continue;
    }
    ASSERT_TRUE(s) << "cut at " << cut << ": " << error;
    const size_t whole = static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), cut) - ends.begin());
    EXPECT_EQ(s->validBytes, ends[whole - 1]) << cut;
    EXPECT_EQ(s->tornTail, cut != ends[whole - 1]) << cut;
    // Records after the header: cmd, cmd, at, cmd, cmd, saved.
    const size_t records = whole - 1;
    const size_t commands = records <= 2 ? records : std::min<size_t>(records - 1, 4);
    EXPECT_EQ(s->header.replay.commands.size(), commands) << cut;
  }
}

TEST(LevelResumeLog, DamageIsToleratedOnlyAtTheEnd) {
  ugtest::TempDir dir;
  std::vector<size_t> ends;
  const std::string bytes = WriteLog(dir.Path() / "resume.bin", &ends);
  std::string error;
  {
    // A flipped byte in the second command with more records after it.
    std::string damaged = bytes;
    damaged[ends[1] + 12] ^= 0x20;
    EXPECT_FALSE(ParseLevelResumeLog(damaged, &error));
    EXPECT_NE(error.find("damaged and more follows"), std::string::npos) << error;
  }
  {
    // A flipped byte in the last record: torn, dropped.
    std::string damaged = bytes;
    damaged[bytes.size() - 2] ^= 0x20;
    const std::optional<LevelResumeState> s = ParseLevelResumeLog(damaged, &error);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->tornTail);
    EXPECT_TRUE(s->saves.empty());
    EXPECT_EQ(s->header.replay.commands.size(), 4u);
  }
  {
    // Zeros where a power cut left blocks unwritten.
    const std::optional<LevelResumeState> s = ParseLevelResumeLog(bytes + std::string(4096, '\0'), &error);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->tornTail);
    EXPECT_EQ(s->validBytes, bytes.size());
  }
  const struct {
    std::string bytes;
    const char* error;
  } refused[] = {
      {"", "cut short before its header"},
      {"ulasgrove-replay 2\nlevel 1000:1\n", "not a resume file"},
      {std::string(LevelResumeMagic) + LevelResumeRecord("cmd 5 nextwave"), "the first record is not the header"},
      {std::string(LevelResumeMagic) + LevelResumeRecord(LevelResumeHeaderPayload(Header())) +
           LevelResumeRecord("cmd 5 fly"),
       "unknown command 'fly'"},
      {std::string(LevelResumeMagic) + LevelResumeRecord(LevelResumeHeaderPayload(Header())) +
           LevelResumeRecord("jump 5"),
       "unknown record"},
  };
  for (const auto& r : refused) {
    EXPECT_FALSE(ParseLevelResumeLog(r.bytes, &error)) << r.error;
    EXPECT_NE(error.find(r.error), std::string::npos) << error;
  }
}

TEST(LevelResumeLog, ContinuingCutsTheTornTailAndAppendsAfterIt) {
  ugtest::TempDir dir;
  const std::filesystem::path file = dir.Path() / "resume.bin";
  const std::string bytes = WriteLog(file);
  std::ofstream(file, std::ios::binary | std::ios::app) << std::string("\x30\0\0\0junk", 8);
  std::string error;
  std::optional<LevelResumeState> s = ReadLevelResumeLog(file, &error);
  ASSERT_TRUE(s) << error;
  ASSERT_TRUE(s->tornTail);
  LevelResumeWriter w;
  ASSERT_TRUE(w.Continue(file, s->validBytes, &error)) << error;
  ASSERT_TRUE(w.AppendCommand(LevelCommand::At(300, T::NextWave)));
  w.Close();
  s = ReadLevelResumeLog(file, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_FALSE(s->tornTail);
  ASSERT_EQ(s->header.replay.commands.size(), 5u);
  EXPECT_EQ(s->header.replay.commands.back(), LevelCommand::At(300, T::NextWave));
}

// At start: which files are taken up, and which are removed with a log line.
TEST(LevelResumeLog, OnlyAFileOfThisBuildAndThisSaveIsOffered) {
  ugtest::TempDir dir;
  const std::filesystem::path file = LevelResumeRecorder::FileIn(dir.Path());
  const std::vector<uint8_t> startSave{9, 9, 9}, endSave{7, 7}, otherSave{1};
  ASSERT_TRUE(engine::WriteFileAtomic(dir.Path() / "pddata.bin", startSave, {false}));
  const std::string version = "0.1.0+gtest";
  WriteLog(file);
  EXPECT_FALSE(FindLevelResume(dir.Path(), "0.1.1+gother"));
  EXPECT_FALSE(std::filesystem::exists(file));

  WriteLog(file);
  std::optional<LevelResumeOffer> offer = FindLevelResume(dir.Path(), version);
  ASSERT_TRUE(offer);
  EXPECT_TRUE(offer->diskIsStart);
  EXPECT_FALSE(offer->levelOver);
  EXPECT_TRUE(std::filesystem::exists(file));

  // The level's end save reached the disk before the file was removed.
  {
    LevelResumeWriter w;
    std::string error;
    ASSERT_TRUE(w.Continue(file, std::filesystem::file_size(file), &error));
    w.AppendSaved({engine::ToHex(engine::Sha256(endSave)), true});
  }
  ASSERT_TRUE(engine::WriteFileAtomic(dir.Path() / "pddata.bin", endSave, {false}));
  offer = FindLevelResume(dir.Path(), version);
  ASSERT_TRUE(offer);
  EXPECT_TRUE(offer->levelOver);
  EXPECT_FALSE(offer->diskIsStart);

  // A save the file knows nothing of.
  ASSERT_TRUE(engine::WriteFileAtomic(dir.Path() / "pddata.bin", otherSave, {false}));
  EXPECT_FALSE(FindLevelResume(dir.Path(), version));
  EXPECT_FALSE(std::filesystem::exists(file));

  // Garbage in place of the file.
  std::ofstream(file) << "ulasgrove-resume 1\n" << std::string(64, 'x');
  EXPECT_FALSE(FindLevelResume(dir.Path(), version));
  EXPECT_FALSE(std::filesystem::exists(file));
}

// "No" is a quit from the pause menu where the level stopped: the progress as the level
// started (with its energy spent), the start's energy back only inside the free window.
TEST(LevelResumeLog, DecliningIsAQuitThatGivesTheStartsEnergyBackOnlyInTheFreeWindow) {
  for (const int64_t stoppedAfter : {5, 20}) {
    ugtest::TempDir dir;
    PDManager pd(PDCatalogue{}, dir.Path());
    pd.CreateNew(1000);
    pd.GetData().SetMenuVisible(MenuVisibilityType::Energy, true);
    pd.GetData().Energy.Energy = 60;  // the level's start has been paid
    LevelResumeOffer offer;
    offer.state.header.replay.level = "1000:1";
    offer.state.header.replay.startSave = pd.SaveBytes();
    offer.state.header.firstStart = 1000;
    offer.state.last.wallTime = 1000 + stoppedAfter;
    pd.GetData().Energy.Energy = 100;  // what the disk held before the level
    std::ofstream(LevelResumeRecorder::FileIn(dir.Path())) << "x";
    DeclineLevelResume(offer, pd, nullptr, dir.Path());
    EXPECT_FLOAT_EQ(pd.GetData().Energy.Energy, stoppedAfter < 15 ? 70.0f : 60.0f) << stoppedAfter;
    EXPECT_FALSE(std::filesystem::exists(LevelResumeRecorder::FileIn(dir.Path())));
    PDManager reread(PDCatalogue{}, dir.Path());
    ASSERT_TRUE(reread.Load());
    EXPECT_FLOAT_EQ(reread.GetData().Energy.Energy, pd.GetData().Energy.Energy);
  }
}

}  // namespace
