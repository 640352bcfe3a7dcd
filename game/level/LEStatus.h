#pragma once
// The state of one level event.
#include <cstdint>

namespace ug {

enum class LEStatus : int32_t {
  Uninitialised = 0,  // created, never started
  Ready = 1,          // may be started; counts as not yet started
  Running = 2,        // in the active list, stepped every frame
  Finished = 3,       // done; leaves the active list at the next frame step
};

}  // namespace ug
