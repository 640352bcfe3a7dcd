#pragma once
// Loads the menu's 3D background scene additively in the background, holding its
// activation until the load is nearly done, and fades the cover image out over it; the
// progress bar shows how far the load has come.
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {
class AsyncOperation;
class Image;
}  // namespace engine

namespace ug {

class MMBackgroundSceneLoader : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMBackgroundSceneLoader";
  static const char* const SceneName;

  engine::Image* Cover = nullptr;        // starts opaque, fades out
  engine::Image* ProgressBar = nullptr;  // filled by the load's progress
  engine::AsyncOperation* operation = nullptr;
  float progress = 0;
  bool loaded = false;

  void Start() override;
  void Update() override;

 private:
  engine::Routine Load();
};

}  // namespace ug
