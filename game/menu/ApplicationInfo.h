#pragma once
// Small start-up components: a label that shows the app's version or device details, and
// a marker that keeps its object across scene changes.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Label;
}

namespace ug {

enum class InfoTypeID : int32_t { Detail = 0, Summary = 1, FV = 2, SFX = 3, Version = 4 };

class ApplicationInfo : public engine::Component {
 public:
  static constexpr const char* ClassName = "ApplicationInfo";
  InfoTypeID InfoType = InfoTypeID::Summary;
  engine::Label* label = nullptr;  // found on the object when not set

  // The text shown for a type.
  static std::string InfoText(InfoTypeID type);
  void Start() override;
};

class DontDestroy : public engine::Component {
 public:
  static constexpr const char* ClassName = "DontDestroy";
  void Awake() override;
};

}  // namespace ug
