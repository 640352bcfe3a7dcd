#pragma once
// Builders of the avatar's objects: "Ula" (body, capsule, kinematic body, range
// sphere with its ring, lantern tracking node, animator) and the lanterns that
// float around her. RegisterAvatarPrefabs also adds the camera rig and the input
// dispatcher to every level scene.
#include "game/data/GDLantern.h"

namespace engine {
class GameObject;
}

namespace ug {

// Physics layers of the avatar's objects.
inline constexpr int AvatarLayer = 8;       // LayerIdMask Avatar 256
inline constexpr int TowerRangeLayer = 12;  // LayerIdMask TowerRange 4096
// Scene radius of the range sphere before the range scale.
inline constexpr float AvatarRangeRadius = 1.0f;

void RegisterAvatarPrefabs();

// The avatar as the "Ula" builder makes it, under `parent`.
engine::GameObject* BuildAvatar(engine::GameObject* parent);
// A lantern object carrying PlayerAvatarLantern, for lanterns without a builder of their own.
engine::GameObject* BuildAvatarLantern(const GDLanternItem& item, engine::GameObject* parent);

}  // namespace ug
