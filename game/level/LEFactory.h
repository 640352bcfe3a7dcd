#pragma once
// The registry of event classes by record type. Each family of events provides one
// function that registers its classes, and RegisterLevelEvents (LEEventList.cpp)
// calls them all; a record whose type has no class is skipped at load.
//
//   void RegisterWaveEvents() {
//     LEFactory::Register<LE_WaveStandard>(GDLEType::WAVE_Standard);
//   }
// and in LEEventList.cpp one declaration and one call of RegisterWaveEvents.
#include <memory>

#include "game/data/GDLEItem.h"
#include "game/level/LE.h"

namespace ug {

class LEFactory {
 public:
  using Creator = std::unique_ptr<LE> (*)(const GDLEItem& data);

  // Replaces an earlier creator of the same type.
  static void Register(GDLEType type, Creator creator);
  template <class T>
  static void Register(GDLEType type) {
    Register(type, [](const GDLEItem& data) -> std::unique_ptr<LE> { return std::make_unique<T>(data); });
  }
  static void Unregister(GDLEType type);
  // The creator of the type, or null.
  static Creator Find(GDLEType type);
  static bool Has(GDLEType type);
  // A new event for the record, or null when its type has no class.
  static std::unique_ptr<LE> Create(const GDLEItem& data);
};

// Registers every event class of the game (once; later calls do nothing).
void RegisterLevelEvents();

}  // namespace ug
