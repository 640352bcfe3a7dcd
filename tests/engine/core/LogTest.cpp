/*
 * Checks that nested captures both record: outer holds the error logged during inner's life and
 * the later info, while Has needs the whole text.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

TEST(Log, CaptureSeesExactTextsWhileAlive) {
  engine::LogCapture outer;
  {
    engine::LogCapture inner;
    engine::LogError("You can't Initialise GDManager twice!!");
    EXPECT_TRUE(inner.Has("You can't Initialise GDManager twice!!"));
    EXPECT_TRUE(inner.HasPart("Initialise GDManager"));
    EXPECT_FALSE(inner.Has("You can't Initialise GDManager twice!"));
  }
  engine::LogInfo("after");
  EXPECT_EQ(outer.Entries().size(), 2u);
  EXPECT_EQ(outer.Entries()[1].level, engine::LogLevel::Info);
}
