#pragma once
// The platform services the game talks to. The application installs real local backends
// at start-up; tests install recording fakes. Not owning: whoever installs keeps them alive.
#include "engine/platform/AdService.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/RemoteSettings.h"

namespace engine {

struct PlatformServices {
  RemoteSettings* remoteSettings = nullptr;
  Notifications* notifications = nullptr;
  AdService* ads = nullptr;
  Analytics* analytics = nullptr;
  DeviceInfo device;
};

PlatformServices& Platform();

}  // namespace engine
