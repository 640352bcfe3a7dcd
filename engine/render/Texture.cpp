/*
 * Holds images in CPU memory and puts off filling them until something touches the pixels. Reads
 * and writes go through Fill, which runs FillNow once to lay down the fill colour and then any
 * stored painter. Writing pixels doesn't bump the version, so code that edits a texture already in
 * use calls MarkChanged when it is done.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
// Counts up from 1, so 0 is not handed out as an id.
std::atomic<uint64_t> nextTextureId{1};

// Adding 0.5 rounds to the nearest byte instead of truncating: 0.5 becomes 128.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Texture2D::Texture2D(int width, int height, Color fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      fill_{ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)},
      id_(nextTextureId++) {}

void Texture2D::FillNow() const {
  // Set before painting, because the painter's SetPixel calls Fill again and would otherwise
  // recurse.
  filled_ = true;
  const size_t bytes = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
  if (fill_[0] == fill_[1] && fill_[1] == fill_[2] && fill_[2] == fill_[3]) {
    // One byte value everywhere (clear, white): a plain fill.
    pixels_.assign(bytes, fill_[0]);
  } else {
    pixels_.resize(bytes);
    for (size_t i = 0; i < bytes; i += 4) std::copy(fill_, fill_ + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (painter_) {
    // The pixels are only ever filled once; painting them is part of that.
    const std::function<void(Texture2D&)> painter = std::move(painter_);
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
    painter_ = nullptr;
    painter(const_cast<Texture2D&>(*this));
  }
}

// A later call replaces a painter still waiting. Whatever the painter captures has to stay valid
// until the first access.
void Texture2D::PaintOnFirstUse(std::function<void(Texture2D&)> painter) {
  if (filled_) {
    painter(*this);
    MarkChanged();
    return;
  }
  painter_ = std::move(painter);
}

Texture2D::~Texture2D() {
  if (RenderDevice* device = RenderDevice::Current()) {
    device->ReleaseTexture(id_);
  }
}

void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return;
  }
  Fill();
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  Fill();
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return Color(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

// Discards the old pixels and any waiting painter; the new ones are zero, not the fill colour.
void Texture2D::Resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  filled_ = true;
  painter_ = nullptr;
  MarkChanged();
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vector4 rect, Vector2 pivot) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  return s;
}

Vector4 Sprite::UV() const {
  if (!texture) {
    return {0, 0, 1, 1};
  }
  // Worked out from the current texture size: a 16 by 16 rect at (32, 0) in a 64 by 64 texture
  // gives (0.5, 0, 0.75, 0.25).
  float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

}  // namespace engine
