/*
 * Maps record types to creator functions and builds events through them; an unregistered type
 * gives null.
 */
#include "game/level/LEFactory.h"

namespace ug {

void LEFactory::Register(GDLEType type, Creator creator) {
  // A null creator leaves any earlier registration in place.
  if (!creator) return;
  creators_[type] = creator;
}

LEFactory::Creator LEFactory::Find(GDLEType type) const {
  auto it = creators_.find(type);
  return it == creators_.end() ? nullptr : it->second;
}

std::unique_ptr<LE> LEFactory::Create(const GDLEItem& data) const {
  Creator creator = Find(data.GType);
  return creator ? creator(data) : nullptr;
}

}  // namespace ug
