// Entry point of every test program.
//
// The software GL driver starts rasteriser and shader-cache worker threads with its first
// context. If they are still running when the leak checker stops the world at exit, the
// checker's tracer can crash now and then and fail a test that passed. With no worker
// threads the driver draws on the calling thread (the pictures are the same), so nothing
// of the driver is running at exit. A value already set in the environment is kept.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "0", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
