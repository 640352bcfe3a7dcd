/*
 * Fills a label with version or device text once, at start, and keeps a marked object alive across
 * scene loads. The text comes from the platform's device record, so that has to be filled in
 * before Start runs.
 */
#include "game/menu/ApplicationInfo.h"

#include "engine/io/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"

namespace ug {

std::string ApplicationInfo::InfoText(InfoTypeID type) {
  const engine::DeviceInfo& d = engine::Platform().device;
  switch (type) {
    case InfoTypeID::Detail:
      return "Device: " + d.model + " | " + d.name + "\nVersion: " + d.appVersion + "\nProd.Name: " + d.productName +
             "\nPlatform: " + d.platform + "\nPersistent.Path: " + engine::DataFolder().string();
    case InfoTypeID::FV:
      return d.appVersion + " (field build)";
    case InfoTypeID::SFX:
      return d.appVersion + " (sound build)";
    case InfoTypeID::Summary:
    case InfoTypeID::Version:
    default:
      return d.appVersion;
  }
}

void ApplicationInfo::Start() {
  // A label assigned beforehand wins, as the splash does it; with none set or found, nothing is
  // shown.
  if (!label) label = GetComponent<engine::Label>();
  if (label) label->text = InfoText(InfoType);
}

void DontDestroy::Awake() { world().DontDestroyOnLoad(&gameObject()); }

}  // namespace ug
