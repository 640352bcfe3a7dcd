/*
 * Drives AdManager against a simulated ad service and records the analytics events as JSON lines.
 * A test starts the SDK, asks for a reward video and moves the service forward with Update, which
 * is when the outcome of a running video reaches the callback. The last but one test checks the
 * exact text of the analytics events.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/services/AdManager.h"
#include "game/services/GameEngineAnalytic.h"

using namespace ug;

namespace {

struct AdFixture : ::testing::Test {
  engine::LocalAdService service{{.videoReady = true, .failOnShow = false, .videoSeconds = 0}};
  engine::RecordingAnalytics analytics;
  // Declared after the service because it takes its address; members are destroyed in reverse
  // order, so the manager also goes first.
  AdManager ads{&service};
  void SetUp() override { engine::Platform().analytics = &analytics; }
  // The platform object outlives the fixture, so the pointer is cleared before analytics is
  // destroyed.
  void TearDown() override { engine::Platform().analytics = nullptr; }
};

}  // namespace

TEST_F(AdFixture, NothingShowsBeforeStartAndStartHappensOnce) {
  EXPECT_FALSE(ads.CanShowRewardVideo());
  // This is a static member, so it is set on the class and keeps its value for later tests in the
  // same process.
  AdManager::appKey = "abcd1234";
  ads.StartSDK(true, "user");
  ads.StartSDK(false, "user");  // ignored
  // Consent is still true, which shows that the second call with false had no effect.
  EXPECT_TRUE(service.Consent());
  EXPECT_EQ(service.AppKey(), "abcd1234");
  EXPECT_TRUE(ads.CanShowRewardVideo());
}

TEST_F(AdFixture, OutcomesReachOnlyTheLatestCallbackOnce) {
  ads.StartSDK(true, "");
  service.Options().videoSeconds = 3;
  std::vector<std::pair<int, bool>> calls;
  ads.ShowRewardVideo([&](bool ok) { calls.push_back({1, ok}); });
  // A second request while the first video plays replaces the pending callback; the
  // simulated service is busy, so it answers false at once.
  ads.ShowRewardVideo([&](bool ok) { calls.push_back({2, ok}); });
  service.Update(5);  // the first video finishes: no callback is pending any more
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::make_pair(2, false));

  calls.clear();
  ads.ShowRewardVideo([&](bool ok) { calls.push_back({3, ok}); });
  service.Update(5);
  EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{{3, true}}));
}

TEST_F(AdFixture, NoVideoReadyAnswersFalseExactlyOnce) {
  engine::LogCapture log;
  int falses = 0;
  // A refusal adds 1 and a success 100, so the total shows both how often the callback ran and
  // with what answer.
  ads.ShowRewardVideo([&](bool ok) { falses += ok ? 100 : 1; });  // not started
  EXPECT_EQ(falses, 1);
  EXPECT_TRUE(log.Has("ADS: Cant show reward video"));
  ads.StartSDK(true, "");
  // Now the request gets past the readiness check and fails while showing; the caller still hears
  // one false.
  service.Options().failOnShow = true;
  ads.ShowRewardVideo([&](bool ok) { falses += ok ? 100 : 1; });
  EXPECT_EQ(falses, 2);
  EXPECT_TRUE(log.Has("ADS: Showing reward video"));
}

TEST_F(AdFixture, AnalyticsCatalogueNames) {
  GameEngineAnalytic::LevelStart(1000, 3);
  // The five lantern codes are joined with the letter s, and empty places stay in as 0.
  GameEngineAnalytic::LevelLaunched("S1-3", {101, 102, 0, 0, 0});
  GameEngineAnalytic::RewardMultiply(false, 1, 2);
  GameEngineAnalytic::QuestRewardEnergy(2000, 201, 301);
  // The second argument becomes the amount, 2.0, and the third the item id, 17.
  GameEngineAnalytic::LanternUnlock(3, 2, 17);
  GameEngineAnalytic::AdShown("LanternUnlock");
  ASSERT_EQ(analytics.lines.size(), 6u);
  EXPECT_EQ(analytics.lines[0], R"({"event":"progression","status":"Start","part1":"1000","part2":"3"})");
  EXPECT_EQ(analytics.lines[1], R"({"event":"design","name":"S1-3:101s102s0s0s0"})");
  EXPECT_EQ(analytics.lines[2], R"({"event":"design","name":"RewardMultiply:AnoAd:Started:NA","value":2.0})");
  EXPECT_EQ(analytics.lines[3], R"({"event":"design","name":"QuestReward:2000:Energy:201:301"})");
  EXPECT_EQ(analytics.lines[4],
            R"({"event":"resource","flow":"Sink","currency":"Ads","amount":2.0,"itemType":"LanternUnlock","itemId":"17"})");
  EXPECT_EQ(analytics.lines[5],
            R"({"event":"ad","action":"Show","type":"RewardedVideo","network":"localnet2","placement":"LanternUnlock"})");
}

TEST_F(AdFixture, AManagerGoneBeforeItsServiceHearsNothing) {
  bool called = false;
  {
    // The inner scope destroys this manager while its three-second video is still playing; the
    // flag lives outside so it can be checked afterwards.
    AdManager early{&service};
    early.StartSDK(true, "");
    service.Options().videoSeconds = 3;
    early.ShowRewardVideo([&](bool) { called = true; });
  }
  service.Update(5);  // the video ends after its manager: the outcome goes nowhere
  EXPECT_FALSE(called);
}
