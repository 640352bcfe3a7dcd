/*
 * Turns an object by its three angles scaled with the frame time, and registers both motion
 * components.
 */
#include "game/splines/RotatingTransform.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/FrameClock.h"
#include "game/splines/MovingTransform.h"

namespace ug::Vantor {

void RotatingTransform::Update() {
  // At 30 degrees per second, a 0.02 s frame turns 0.6 degrees.
  transform().Rotate(engine::Vector3(AngleX, AngleY, AngleZ) * engine::Time::deltaTime());
}

void RegisterMotionComponents() {
  engine::ComponentRegistry::Register<MovingTransform>();
  engine::ComponentRegistry::Register<RotatingTransform>();
}

}  // namespace ug::Vantor
