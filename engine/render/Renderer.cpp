/*
 * Keeps the list of enabled renderers that the pipeline walks, and the materials of each one.
 * unique_ runs parallel to materials_ and marks the entries this renderer owns; an unmarked entry
 * is cloned before it is handed out for writing.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// With room from the start: renderers enabled in play (creatures, towers, bullets, trails)
// do not grow it.
std::vector<Renderer*>& Enabled() {
  static std::vector<Renderer*> list = [] {
    std::vector<Renderer*> l;
    l.reserve(4096);
    return l;
  }();
  return list;
}
}  // namespace

// The copy shares the source's materials but marks none as its own, so its first material() call
// clones. It joins the enabled list only through OnEnable.
Renderer::Renderer(const Renderer& o)
    : Component(o), materials_(o.materials_), unique_(o.materials_.size(), false) {}

Renderer::~Renderer() {
  // Removes the pointer even if OnDisable never ran; if it did, nothing is found.
  auto& l = Enabled();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<Renderer*>& Renderer::All() {
  return Enabled();
}

void Renderer::OnEnable() {
  auto& l = Enabled();
  // A second entry would make the pipeline collect this renderer twice.
  if (std::find(l.begin(), l.end(), this) == l.end()) {
    l.push_back(this);
  }
}

void Renderer::OnDisable() {
  auto& l = Enabled();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  SetSharedMaterials({std::move(m)});
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  // Materials passed in count as shared, so ownership flags start over.
  unique_.assign(materials_.size(), false);
}

Material* Renderer::material() {
  if (materials_.empty()) {
    materials_.push_back(std::make_shared<Material>());
    unique_.push_back(true);
  }
  if (!unique_[0]) {
    materials_[0] = materials_[0]->Clone();
    unique_[0] = true;
  }
  return materials_[0].get();
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < materials_.size(); ++i) {
    if (!unique_[i]) {
      materials_[i] = materials_[i]->Clone();
      unique_[i] = true;
    }
    out.push_back(materials_[i].get());
  }
  return out;
}

void MeshRenderer::CollectDrawCalls(const Camera&, std::vector<DrawCall>& out) {
  if (!mesh) {
    return;
  }
  // meshOffset applies first, inside the object's space, then the object's own transform.
  Matrix4 model = transform().localToWorldMatrix() * meshOffset;
  // Each non-null material draws the whole mesh once, so two materials give two calls.
  for (const auto& m : materials_) {
    if (m) {
      out.push_back({mesh.get(), m.get(), model});
    }
  }
}

}  // namespace engine
