// Checks the serialiser against Mono's BinaryFormatter both ways: Mono reads our file
// and compares every field with its own sample; we read Mono's file and do the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/codec/FieldsEqual.h"
#include "engine/codec/Nrbf.h"
#include "engine/core/JsonFields.h"
#include "engine/io/Files.h"
#include "tests/engine/codec/SampleRecords.h"

namespace fs = std::filesystem;

namespace {

// One folder per test process: ctest runs each test in its own process, in parallel,
// and they must not compile or log over each other.
const fs::path kWork = fs::path(UG_BINARY_DIR) / "nrbf_conformance" / std::to_string(::getpid());
const fs::path kSource = fs::path(UG_SOURCE_DIR) / "tests/engine/codec/conformance/Sample.cs";

bool Have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quote(const fs::path& p) {
  return "'" + p.string() + "'";
}

// Runs a command, returning its exit status and output.
int RunCommand(const std::string& command, std::string& output) {
  const fs::path log = kWork / "last.log";
  const int rc = std::system((command + " >" + Quote(log) + " 2>&1").c_str());
  std::ifstream in(log);
  std::stringstream ss;
  ss << in.rdbuf();
  output = ss.str();
  return rc;
}

class MonoConformance : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!Have("mcs") || !Have("mono")) return;
    fs::create_directories(kWork);
    std::string out;
    compiled_ =
        RunCommand("mcs -nologo -out:" + Quote(kWork / "Sample.exe") + " " + Quote(kSource), out) == 0;
    if (!compiled_) compileLog_ = out;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(kWork, ec);
  }
  void SetUp() override {
    if (!Have("mcs") || !Have("mono")) GTEST_SKIP() << "mcs and mono are not installed";
    ASSERT_TRUE(compiled_) << compileLog_;
  }
  static std::string Mono(const std::string& args) {
    return "mono " + Quote(kWork / "Sample.exe") + " " + args;
  }
  static inline bool compiled_ = false;
  static inline std::string compileLog_;
};

}  // namespace

TEST_F(MonoConformance, MonoReadsOurFile) {
  const fs::path file = kWork / "ours.bin";
  ASSERT_TRUE(engine::WriteFileAtomic(file, engine::nrbf::Write(sample::MakeSample()), {false}));
  std::string out;
  EXPECT_EQ(RunCommand(Mono("read " + Quote(file)), out), 0) << out;
  EXPECT_EQ(out, "OK\n");
}

TEST_F(MonoConformance, MonoReadsOurFileUnderAnotherAssemblyName) {
  const fs::path file = kWork / "ours_named.bin";
  ASSERT_TRUE(engine::WriteFileAtomic(
      file,
      engine::nrbf::Write(sample::MakeSample(),
                          "UlasGrove.Data, Version=1.2.0.0, Culture=neutral, PublicKeyToken=null"),
      {false}));
  std::string out;
  EXPECT_EQ(RunCommand(Mono("read " + Quote(file)), out), 0) << out;
}

TEST_F(MonoConformance, WeReadMonosFile) {
  const fs::path file = kWork / "mono.bin";
  std::string out;
  ASSERT_EQ(RunCommand(Mono("write " + Quote(file)), out), 0) << out;
  const auto bytes = engine::ReadFile(file);
  ASSERT_TRUE(bytes);

  sample::GDTowerPack got;
  std::string error;
  ASSERT_TRUE(engine::nrbf::Read(*bytes, got, &error)) << error;
  std::string diff;
  EXPECT_TRUE(engine::FieldsEqual(sample::MakeSample(), got, &diff)) << diff;

  // The dynamic view of Mono's file is the same JSON as our record's.
  const auto json = engine::nrbf::ReadToJson(*bytes, &error);
  ASSERT_TRUE(json) << error;
  EXPECT_EQ(*json, engine::ToJson(sample::MakeSample()));
}

// Mono's file dumped as JSON and packed again (what gdtool dump and pack do) still
// holds its null strings as null and its empty ones as "".
TEST_F(MonoConformance, NullStringsSurviveDumpAndPack) {
  const fs::path file = kWork / "mono_nulls.bin";
  std::string out;
  ASSERT_EQ(RunCommand(Mono("write " + Quote(file)), out), 0) << out;
  const auto bytes = engine::ReadFile(file);
  ASSERT_TRUE(bytes);
  std::string error;
  const auto json = engine::nrbf::ReadToJson(*bytes, &error);
  ASSERT_TRUE(json) << error;
  EXPECT_TRUE((*json)["NullText"].is_null());
  EXPECT_EQ((*json)["EmptyText"], "");

  sample::GDTowerPack packed;
  std::vector<std::string> problems;
  ASSERT_TRUE(engine::FromJson(*json, packed, problems)) << problems.front();
  const fs::path repacked = kWork / "repacked.bin";
  ASSERT_TRUE(engine::WriteFileAtomic(repacked, engine::nrbf::Write(packed), {false}));
  EXPECT_EQ(RunCommand(Mono("read " + Quote(repacked)), out), 0) << out;
  EXPECT_EQ(out, "OK\n");
}
