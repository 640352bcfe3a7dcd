#pragma once
// Renderers: components that put meshes on screen. Each keeps shared materials
// and hands out a per-object instance on first write through material(), so
// setting a parameter on one tower never changes its neighbours.
#include <memory>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& o);
  ~Renderer() override;

  // The object's own first material (made unique on first call).
  Material* material();
  // Every material, each made unique to this renderer.
  std::vector<Material*> materials();
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
  Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }

  // Adds this renderer's draws for the camera.
  virtual void CollectDrawCalls(const Camera& camera, std::vector<DrawCall>& out) = 0;

  // Enabled renderers in enable order.
  static const std::vector<Renderer*>& All();

  void OnEnable() override;
  void OnDisable() override;

 protected:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> unique_;
};

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;
  std::shared_ptr<Mesh> mesh;
  // Extra transform of the mesh inside the object (model pieces authored off-centre).
  Matrix4 meshOffset{1.0f};
  void CollectDrawCalls(const Camera& camera, std::vector<DrawCall>& out) override;
};

}  // namespace engine
