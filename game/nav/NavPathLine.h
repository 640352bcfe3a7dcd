#pragma once
// Points of the path indicator drawn over the bark. The agent writes them; the
// avatar's line renderer draws the first positionCount points.
#include <vector>

#include "engine/core/Maths.h"

namespace ug {

class NavPathLine {
 public:
  int PositionCount() const { return positionCount; }
  void SetPositionCount(int count) {
    positionCount = count < 0 ? 0 : count;
    if (static_cast<int>(positions.size()) < positionCount)
      positions.resize(static_cast<size_t>(positionCount));
  }
  void SetPosition(int idx, const engine::Vector3& p) {
    if (idx >= 0 && idx < positionCount) positions[static_cast<size_t>(idx)] = p;
  }
  const engine::Vector3& GetPosition(int idx) const { return positions[static_cast<size_t>(idx)]; }
  void Reserve(int count) { positions.reserve(static_cast<size_t>(count)); }

 private:
  std::vector<engine::Vector3> positions;
  int positionCount = 0;
};

// Receives the walk animation's float parameters ("Movement").
class NavAnimTarget {
 public:
  virtual ~NavAnimTarget() = default;
  virtual void SetFloat(const char* name, float value) = 0;
};

}  // namespace ug
