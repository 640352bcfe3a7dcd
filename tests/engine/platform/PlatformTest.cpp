/*
 * Runs the local platform services against temporary directories and checks what they store, log
 * and call back. Settings are read from a JSON file, notifications must outlive the object that
 * scheduled them, and analytics are compared as exact text. Time is passed in through Poll and
 * Update, so no test has to wait. Callbacks count into captured locals, which shows both that they
 * came and that they came only once.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/support/TempDir.h"

using namespace engine;

TEST(RemoteSettings, AnswersFileValuesElseDefaultsAndCompletesOnce) {
  ugtest::TempDir dir;
  ugtest::WriteText(dir / "remote-settings.json", R"({"DRwdPS": "abc", "Bad": 3})");
  // The capture has to start before the settings object exists, because the bad entry is reported
  // while its constructor reads the file.
  LogCapture log;
  LocalRemoteSettings rs(dir.Path());
  EXPECT_TRUE(log.HasPart("\"Bad\" is not a string"));
  // One entry of the wrong type is dropped by itself; the valid ones beside it still load.
  EXPECT_EQ(rs.GetString("DRwdPS", "def"), "abc");
  EXPECT_EQ(rs.GetString("EOLRwdC", "def"), "def");

  int calls = 0;
  bool updated = false;
  rs.SubscribeCompleted([&](bool u, bool, int) { ++calls; updated = u; });
  rs.Update();
  rs.Update();
  // The second Update must not complete again, or subscribers would apply the settings twice.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(updated);
  EXPECT_TRUE(rs.HasCompleted());
}

TEST(RemoteSettings, OfflineStillCompletes) {
  ugtest::TempDir dir;
  ugtest::WriteText(dir / "remote-settings.json", "{ not json");
  LocalRemoteSettings rs(dir.Path());
  bool updated = true;
  int calls = 0;
  rs.SubscribeCompleted([&](bool u, bool, int) { ++calls; updated = u; });
  rs.Update();
  EXPECT_EQ(calls, 1);
  // A file that does not parse still completes, with the flag false, so a caller waiting for
  // completion is not left hanging and goes on with its defaults.
  EXPECT_FALSE(updated);
  EXPECT_EQ(rs.GetString("AppVerA", "1.0.0"), "1.0.0");
}

// A subscriber that goes (ended before completion, or by another handler) is not called.
TEST(RemoteSettings, AnEndedSubscriptionIsNotCalled) {
  ugtest::TempDir dir;
  LocalRemoteSettings rs(dir.Path());
  int first = 0, ended = 0, second = 0;
  // The handler takes `second` by reference because that id is only assigned below, after this
  // lambda is made. Handlers run in the order they subscribed, so this one ends the next while
  // completion is already being delivered.
  rs.SubscribeCompleted([&](bool, bool, int) {
    ++first;
    rs.UnsubscribeCompleted(second);
  });
  second = rs.SubscribeCompleted([&](bool, bool, int) { ++ended; });
  // Subscribed and ended at once, before any completion.
  rs.UnsubscribeCompleted(rs.SubscribeCompleted([&](bool, bool, int) { ++ended; }));
  rs.Update();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(ended, 0);
}

TEST(Notifications, ScheduleSurvivesRestartAndFiresWhenDue) {
  ugtest::TempDir dir;
  {
    // The inner scope destroys this object, so whatever the next one knows must have come from the
    // directory.
    DesktopNotifications n(dir.Path(), /*useDesktopService=*/false);
    n.RegisterChannel("ug_notification", "Default Channel", 3, "Generic notifications");
    n.Schedule("Ula's Grove", "Energy full", 1000, "ug_notification");
    n.Schedule("Ula's Grove", "Daily reward", 2000, "ug_notification");
  }
  DesktopNotifications n(dir.Path(), false);
  EXPECT_TRUE(n.HasChannel("ug_notification"));
  ASSERT_EQ(n.Pending().size(), 2u);
  LogCapture log;
  // Only the entry due at 1000 has come up by 1500; the one due at 2000 stays pending.
  EXPECT_EQ(n.Poll(1500), 1);
  EXPECT_TRUE(log.Has("Notification [ug_notification] Ula's Grove: Energy full"));
  // An entry that has fired is gone, so polling again at the same time fires nothing.
  EXPECT_EQ(n.Poll(1500), 0);
  n.CancelAllScheduled();
  EXPECT_TRUE(n.Pending().empty());
  // 5000 is past the second entry's time, so silence here proves the cancel and not an early poll.
  EXPECT_EQ(n.Poll(5000), 0);
}

TEST(LocalAdService, SimulatedVideoGrantsFailsAndWaits) {
  LocalAdService ads({.videoReady = true, .failOnShow = false, .videoSeconds = 2.0f});
  int rewarded = 0, failed = 0;
  ads.SubscribeRewarded([&] { ++rewarded; });
  ads.SubscribeShowFailed([&] { ++failed; });
  EXPECT_FALSE(ads.IsRewardedVideoReady());  // not started yet
  ads.SetConsent(true);
  ads.Init("k3y5etng");
  ASSERT_TRUE(ads.IsRewardedVideoReady());
  ads.ShowRewardedVideo();
  EXPECT_TRUE(ads.Playing());
  ads.OnApplicationPause(true);
  // 5 seconds would be more than the whole 2 second video. Playback then needs 1.0 + 1.5 seconds
  // unpaused, and the reward comes only with the second step, once 2 seconds are reached.
  ads.Update(5.0f);  // paused: the video holds
  EXPECT_EQ(rewarded, 0);
  ads.OnApplicationPause(false);
  ads.Update(1.0f);
  EXPECT_EQ(rewarded, 0);
  ads.Update(1.5f);
  EXPECT_EQ(rewarded, 1);
  EXPECT_FALSE(ads.Playing());

  // The options are changed in place on the running service and apply from the next show, without
  // another Init.
  ads.Options().failOnShow = true;
  ads.Options().videoSeconds = 0;
  ads.ShowRewardedVideo();
  // The failure is reported from within the show call, with no Update in between.
  EXPECT_EQ(failed, 1);
  ads.Options().videoReady = false;
  ads.ShowRewardedVideo();
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(rewarded, 1);
}

TEST(Analytics, JsonLinesCarryTheCatalogueFields) {
  ugtest::TempDir dir;
  JsonlAnalytics a(dir / "analytics.jsonl");
  a.Initialise();
  a.Progression(ProgressionStatus::Complete, "1000", "3", 3120);
  a.Design("Restart:1000:3");
  a.Resource(ResourceFlow::Sink, "Gold", 40, "Gold2Energy", "InGame");
  a.Ad(AdAction::Loaded, AdType::RewardedVideo, "local", "LevelAdReward");
  // The whole file is compared, so key order and number form matter: the score is written as 3120,
  // the amount as 40.0. It is read while the writer is still alive, so lines must not wait for its
  // destructor to reach the disk.
  EXPECT_EQ(ugtest::ReadText(dir / "analytics.jsonl"),
            R"({"event":"progression","status":"Complete","part1":"1000","part2":"3","score":3120})"
            "\n"
            R"({"event":"design","name":"Restart:1000:3"})"
            "\n"
            R"({"event":"resource","flow":"Sink","currency":"Gold","amount":40.0,"itemType":"Gold2Energy","itemId":"InGame"})"
            "\n"
            R"({"event":"ad","action":"Loaded","type":"RewardedVideo","network":"local","placement":"LevelAdReward"})"
            "\n");
}

TEST(Device, LocaleMapsToSystemLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"ja_JP.UTF-8", "Japanese"}, {"ko_KR", "Korean"}, {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_CN.UTF-8", "ChineseSimplified"}, {"en_GB.UTF-8", "English"}, {"C", "English"}, {"", "English"},
      {"de_DE", "Unknown"}};
  // An encoding suffix does not matter, "C" and an empty locale mean English, and a language
  // outside the table gives "Unknown", not English.
  for (auto [locale, lang] : cases) EXPECT_EQ(SystemLanguageFromLocale(locale), lang) << locale;
  // A file URL is refused and answered with false.
  EXPECT_FALSE(OpenURL("file:///etc/passwd"));
}
