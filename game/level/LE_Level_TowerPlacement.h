#pragma once
// The spots of one placement group grow into view one after the other: spot i starts
// delay + duration * i / count seconds after the event starts and is full size one
// second later. On the first such event of a level the avatar walks to the group's
// last spot once it has grown.
#include <vector>

#include "game/level/LE.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ug {

class LESpotHooks;

class LE_Level_TowerPlacement : public LE {
 public:
  struct TransformScaleOverTime {
    engine::Transform* trans = nullptr;  // the spot's visual (its first child's first child), or null
    float time = 0;
  };

  using LE::LE;
  void PostLoad() override;
  void PreRun() override;
  void Running() override;

  int tpIndex = 0;
  int tpCount = 0;
  int tpIdxToSendAvatar = -1;
  LESpotHooks* tpToSendAvatar = nullptr;
  std::vector<TransformScaleOverTime> tpTransTime;

 private:
  engine::GameObject* group_ = nullptr;
};

}  // namespace ug
