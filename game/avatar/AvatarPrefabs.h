#pragma once
// Builders of the avatar's objects: "Ula" (body, capsule, kinematic body, range
// sphere with its ring, lantern tracking node, animator) and the lanterns that
// float around her.
#include "game/data/GDLantern.h"

namespace engine {
class GameObject;
}

namespace ug {

class LEPrefabs;

// Physics layers of the avatar's objects.
inline constexpr int AvatarLayer = 8;  // LayerIdMask Avatar 256
// Scene radius of the range sphere before the range scale.
inline constexpr float AvatarRangeRadius = 1.0f;

void RegisterAvatarPrefabs(LEPrefabs& prefabs);

// The avatar as the "Ula" builder makes it, under `parent`.
engine::GameObject* BuildAvatar(engine::GameObject* parent);
// A lantern object carrying PlayerAvatarLantern, for lanterns without a builder of their own.
engine::GameObject* BuildAvatarLantern(const GDLanternItem& item, engine::GameObject* parent);

}  // namespace ug
