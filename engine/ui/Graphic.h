#pragma once
// Something drawn in a UI tree: images and labels. Each builds its triangles in
// window pixels from its rectangle's screen matrix.
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

// Triangles for one frame of UI, batched by texture and clip rectangle.
class UIGeometry {
 public:
  void Clear();
  void SetClip(Vector4 clip) { clip_ = clip; }
  Vector4 clip() const { return clip_; }
  // Corners bottom-left, top-left, top-right, bottom-right; uv the same order.
  void AddQuad(const Texture2D* texture, const Vector2 pos[4], const Vector2 uv[4], Color color);
  void AddTriangle(const Texture2D* texture, const UIVertex& a, const UIVertex& b, const UIVertex& c);
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<UIBatch>& batches() const { return batches_; }

 private:
  void Begin(const Texture2D* texture);
  std::vector<UIVertex> vertices_;
  std::vector<UIBatch> batches_;
  Vector4 clip_{0, 0, -1, -1};
};

class Graphic : public UIBehaviour {
 public:
  Color color{1.0f};
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // Multiplies the colour when drawn: selectables tint their graphic with it and
  // toggles fade their checkmark, without touching `color`, which game code owns.
  Color tint{1.0f};
  Color drawColor(float alpha) const {
    Color c = color * tint;
    c.a *= alpha;
    return c;
  }

  // Adds this graphic's triangles; `alpha` is the product of the canvas groups above.
  virtual void Populate(UIGeometry& out, const Matrix4& toScreen, float alpha) = 0;
  // Point in local rect space; images with a fill only take hits on their filled part.
  virtual bool HitTest(Vector2 local) const;
};

}  // namespace engine
