/*
 * Gives level objects a mesh from the art in use, building each distinct model once and sharing it
 * between the objects that ask for it. Both attach calls compose a text key and pass it with a
 * build function to one helper, which builds only on a cache miss and then sets up the object's
 * renderer. Set the art and the scale before attaching: the scale is copied into the renderer at
 * that moment, so a later change leaves dressed objects as they are.
 */
#include "game/fx/LevelArt.h"

#include <map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/fx/GroveArt.h"

namespace ug {

namespace {
const GroveArt* gArt = nullptr;
float gScale = 1.0f;

std::map<std::string, std::shared_ptr<engine::Mesh>>& Cache() {
  static std::map<std::string, std::shared_ptr<engine::Mesh>> cache;
  return cache;
}

// The cache key being looked up: kept between calls, so dressing a creature again
// during play (a new element) makes no string.
std::string& KeyScratch() {
  static std::string key;
  return key;
}

template <class Build>
engine::MeshRenderer* AttachMesh(engine::GameObject& go, const std::string& cacheKey, Build&& build) {
  if (!gArt) {
    return nullptr;
  }
  // The lookup makes an empty slot for a new key and the map stores its own copy, so the caller's
  // scratch string can be overwritten by the next call.
  std::shared_ptr<engine::Mesh>& mesh = Cache()[cacheKey];
  if (!mesh) {
    mesh = std::make_shared<engine::Mesh>(build());
  }
  auto* renderer = go.GetComponent<engine::MeshRenderer>();
  // A renderer that is already there keeps its material; only its mesh and scale are replaced.
  if (!renderer) {
    renderer = go.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(GroveArt::ModelMaterial());
  }
  renderer->mesh = mesh;
  renderer->meshOffset = glm::scale(engine::Matrix4(1.0f), engine::Vector3(gScale));
  return renderer;
}
}  // namespace

void LevelArt::Use(const GroveArt* art) {
  // Keys don't say which art built a mesh, so a change of art must empty the cache.
  if (art != gArt) {
    ClearCache();
  }
  gArt = art;
}

const GroveArt* LevelArt::Current() {
  return gArt;
}

void LevelArt::SetModelScale(float scale) {
  gScale = scale > 0.0f ? scale : 1.0f;
}
float LevelArt::ModelScale() {
  return gScale;
}

engine::MeshRenderer* LevelArt::Attach(engine::GameObject& go, const std::string& modelKey,
                                       const std::string& element, const std::string& kind) {
  std::string& key = KeyScratch();
  key.assign(modelKey).append("|").append(element).append("|").append(kind);
  return AttachMesh(go, key, [&] { return gArt->BuildModel(modelKey, element, kind); });
}

engine::MeshRenderer* LevelArt::AttachTower(engine::GameObject& go, const std::string& kind, int level) {
  std::string& key = KeyScratch();
  key.assign("tower|").append(kind).append("|").append(std::to_string(level));
  return AttachMesh(go, key, [&] { return gArt->BuildTower(kind, level); });
}

void LevelArt::ClearCache() {
  Cache().clear();
}

}  // namespace ug
