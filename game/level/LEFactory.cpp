#include "game/level/LEFactory.h"

#include <map>

namespace ug {

namespace {

std::map<GDLEType, LEFactory::Creator>& Creators() {
  static std::map<GDLEType, LEFactory::Creator> creators;
  return creators;
}

}  // namespace

void LEFactory::Register(GDLEType type, Creator creator) {
  if (!creator) return;
  Creators()[type] = creator;
}

void LEFactory::Unregister(GDLEType type) { Creators().erase(type); }

LEFactory::Creator LEFactory::Find(GDLEType type) {
  RegisterLevelEvents();
  auto it = Creators().find(type);
  return it == Creators().end() ? nullptr : it->second;
}

bool LEFactory::Has(GDLEType type) {
  RegisterLevelEvents();
  return Creators().count(type) != 0;
}

std::unique_ptr<LE> LEFactory::Create(const GDLEItem& data) {
  RegisterLevelEvents();
  auto it = Creators().find(data.GType);
  if (it == Creators().end()) return nullptr;
  return it->second(data);
}

}  // namespace ug
