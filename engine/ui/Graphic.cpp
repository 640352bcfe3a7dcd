/*
 * Gathers UI triangles into one vertex list and cuts it into consecutive batches that share a
 * texture and a clip rectangle. A quad becomes two triangles, and each triangle passes through
 * Begin, which decides whether the current batch can grow.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UIGeometry::Clear() {
  vertices_.clear();
  batches_.clear();
  clip_ = {0, 0, -1, -1};
}

void UIGeometry::Begin(const Texture2D* texture) {
  // Only the last batch may grow, which preserves drawing order: textures A, B, A make three
  // batches.
  if (!batches_.empty()) {
    UIBatch& last = batches_.back();
    if (last.texture == texture && last.clip == clip_) {
      return;
    }
  }
  UIBatch b;
  b.texture = texture;
  b.firstVertex = static_cast<uint32_t>(vertices_.size());
  b.vertexCount = 0;
  b.clip = clip_;
  batches_.push_back(b);
}

void UIGeometry::AddTriangle(const Texture2D* texture, const UIVertex& a, const UIVertex& b,
                             const UIVertex& c) {
  Begin(texture);
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  batches_.back().vertexCount += 3;
}

void UIGeometry::AddQuad(const Texture2D* texture, const Vector2 pos[4], const Vector2 uv[4], Color color) {
  // An invisible quad adds neither vertices nor a batch.
  if (color.a <= 0.0f) {
    return;
  }
  UIVertex v[4];
  for (int i = 0; i < 4; ++i) {
    v[i] = {pos[i], uv[i], color};
  }
  AddTriangle(texture, v[0], v[1], v[2]);
  AddTriangle(texture, v[0], v[2], v[3]);
}

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

bool Graphic::HitTest(Vector2 local) const {
  RectTransform* rt = rectTransform();
  return rt && rt->rect().Contains(local);
}

}  // namespace engine
