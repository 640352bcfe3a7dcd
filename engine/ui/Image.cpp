/*
 * Turns a sprite or flat colour into quads or a radial fan, and tests hits against the filled
 * part. Drawing and hit testing both start from DrawRect, so a bar's fill is measured over the
 * fitted sprite and not over the whole rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float kTau = 6.28318530717958647692f;

Vector2 Apply(const Matrix4& m, Vector2 p) {
  return Vector2(m * Vector4(p, 0.0f, 1.0f));
}
}  // namespace

Rect Image::DrawRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) {
    return {};
  }
  Rect r = rt->rect();
  if (preserveAspect && sprite && sprite->rect.z > 0 && sprite->rect.w > 0) {
    float aspect = sprite->rect.z / sprite->rect.w;
    // The looser axis shrinks and the pivot shares out the spare room. A square sprite in a 200 by
    // 100 rectangle with pivot 0.5 becomes 100 wide and moves right by 50. The max avoids dividing
    // by a zero height.
    if (r.width / std::max(r.height, 1e-6f) > aspect) {
      float w = r.height * aspect;
      r.x += (r.width - w) * rt->pivot.x;
      r.width = w;
    } else {
      float h = r.width / aspect;
      r.y += (r.height - h) * rt->pivot.y;
      r.height = h;
    }
  }
  return r;
}

void Image::Populate(UIGeometry& out, const Matrix4& m, float alpha) {
  const Color c = drawColor(alpha);
  if (c.a <= 0.0f) {
    return;
  }
  const Rect r = DrawRect();
  const Vector4 uv = sprite ? sprite->UV() : Vector4(0, 0, 1, 1);
  const Texture2D* tex = sprite ? sprite->texture.get() : nullptr;
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  // Texture coordinates come from the position within the full draw rectangle, so a partial fill
  // crops the sprite instead of squeezing it.
  auto uvAt = [&](Vector2 local) {
    float fx = r.width > 0 ? (local.x - r.x) / r.width : 0;
    float fy = r.height > 0 ? (local.y - r.y) / r.height : 0;
    return Vector2(uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy);
  };
  auto quad = [&](Rect q) {
    const Vector2 local[4] = {
        {q.x, q.y}, {q.x, q.y + q.height}, {q.x + q.width, q.y + q.height}, {q.x + q.width, q.y}};
    Vector2 pos[4], uvs[4];
    for (int i = 0; i < 4; ++i) {
      pos[i] = Apply(m, local[i]);
      uvs[i] = uvAt(local[i]);
    }
    out.AddQuad(tex, pos, uvs, c);
  };
  if (type == Type::Simple || amount >= 1.0f) {
    quad(r);
    return;
  }
  if (amount <= 0.0f) {
    return;
  }
  if (fillMethod == FillMethod::Horizontal) {
    Rect q = r;
    q.width = r.width * amount;
    if (fillOrigin == 1) {
      q.x = r.x + r.width - q.width;
    }
    quad(q);
  } else if (fillMethod == FillMethod::Vertical) {
    Rect q = r;
    q.height = r.height * amount;
    if (fillOrigin == 1) {
      q.y = r.y + r.height - q.height;
    }
    quad(q);
  } else {
    // Radial: a fan of thin triangles from the centre, clipped to the rectangle.
    const Vector2 centre = r.center();
    // Angles run counterclockwise from the right with y up, so the bottom is a quarter turn
    // negative.
    const float startAngle = fillOrigin == 0   ? -kTau / 4
                             : fillOrigin == 1 ? 0.0f
                             : fillOrigin == 2 ? kTau / 4
                                               : kTau / 2;
    const float sign = fillClockwise ? -1.0f : 1.0f;
    // A full circle would take 64 slices; a quarter fill takes 16, each 5.625 degrees.
    const int steps = std::max(1, static_cast<int>(std::ceil(64 * amount)));
    auto edge = [&](float a) {
      Vector2 d(std::cos(a), std::sin(a));
      float sx = std::abs(d.x) > 1e-6f ? (r.width * 0.5f) / std::abs(d.x) : 1e9f;
      float sy = std::abs(d.y) > 1e-6f ? (r.height * 0.5f) / std::abs(d.y) : 1e9f;
      return centre + d * std::min(sx, sy);
    };
    for (int i = 0; i < steps; ++i) {
      float a0 = startAngle + sign * kTau * amount * static_cast<float>(i) / static_cast<float>(steps);
      float a1 = startAngle + sign * kTau * amount * static_cast<float>(i + 1) / static_cast<float>(steps);
      Vector2 p0 = edge(a0), p1 = edge(a1);
      UIVertex v0{Apply(m, centre), uvAt(centre), c}, v1{Apply(m, p0), uvAt(p0), c},
          v2{Apply(m, p1), uvAt(p1), c};
      out.AddTriangle(tex, v0, v1, v2);
    }
  }
}

bool Image::HitTest(Vector2 local) const {
  if (!Graphic::HitTest(local)) {
    return false;
  }
  // Radial fills take hits over the whole rectangle, whatever the amount.
  if (type != Type::Filled || fillMethod == FillMethod::Radial360) {
    return true;
  }
  Rect r = DrawRect();
  float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (fillMethod == FillMethod::Horizontal) {
    float f = r.width > 0 ? (local.x - r.x) / r.width : 0;
    // With amount 0.3, origin 1 accepts fractions from 0.7 up and origin 0 those up to 0.3.
    return fillOrigin == 1 ? f >= 1 - amount : f <= amount;
  }
  float f = r.height > 0 ? (local.y - r.y) / r.height : 0;
  return fillOrigin == 1 ? f >= 1 - amount : f <= amount;
}

}  // namespace engine
