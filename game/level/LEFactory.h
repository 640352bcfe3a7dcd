#pragma once
// The registry of event classes by record type, one per level session
// (LELevelSession). Each family of events provides one function that registers its
// classes, and RegisterLevelEvents (LEEventList.cpp) calls them all; a record whose
// type has no class is skipped at load.
//
//   void RegisterWaveEvents(LEFactory& events) {
//     events.Register<LE_WaveStandard>(GDLEType::WAVE_Standard);
//   }
// and in LEEventList.cpp one declaration and one call of RegisterWaveEvents.
#include <map>
#include <memory>

#include "game/data/GDLEItem.h"
#include "game/level/LE.h"

namespace ug {

class LEFactory {
 public:
  using Creator = std::unique_ptr<LE> (*)(const GDLEItem& data);

  // Replaces an earlier creator of the same type.
  void Register(GDLEType type, Creator creator);
  template <class T>
  void Register(GDLEType type) {
    Register(type, [](const GDLEItem& data) -> std::unique_ptr<LE> { return std::make_unique<T>(data); });
  }
  void Unregister(GDLEType type) { creators_.erase(type); }
  // The creator of the type, or null.
  Creator Find(GDLEType type) const;
  bool Has(GDLEType type) const { return creators_.count(type) != 0; }
  // A new event for the record, or null when its type has no class.
  std::unique_ptr<LE> Create(const GDLEItem& data) const;

 private:
  std::map<GDLEType, Creator> creators_;
};

// Registers every event class of the game: the runner's own, the waves and the story
// events.
void RegisterLevelEvents(LEFactory& events);

}  // namespace ug
