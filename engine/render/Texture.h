#pragma once
// RGBA8 image kept on the CPU (so the null backend and tests can read it) and
// uploaded by the GL backend on first use and after each MarkChanged.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Maths.h"

namespace engine {

class Texture2D {
 public:
  Texture2D(int width, int height, Color fill = Color(0.0f));
  ~Texture2D();
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint64_t Id() const { return id_; }
  uint32_t Version() const { return version_; }
  void MarkChanged() { ++version_; }

  // Rows run bottom to top, like GL: pixel (0, 0) is the bottom-left corner. The pixels
  // are filled on first access, so a texture nobody reads or writes (a headless run's
  // glyph atlas) costs no memory.
  std::vector<uint8_t>& Pixels() {
    Fill();
    return pixels_;
  }
  const std::vector<uint8_t>& Pixels() const {
    Fill();
    return pixels_;
  }
  void SetPixel(int x, int y, Color c);
  // Paints the texture (with SetPixel) when its pixels are first needed, after the
  // fill colour, so a texture that is never drawn (a headless run's icons) is never
  // painted. Replaces the pixels' contents as they would be at that point.
  void PaintOnFirstUse(std::function<void(Texture2D&)> painter);
  Color GetPixel(int x, int y) const;
  void Resize(int width, int height);

  bool linearFilter = true;
  bool mipmaps = false;
  bool repeat = false;
  // Only the red channel matters (glyph atlases); the shader reads it as coverage.
  bool alphaOnly = false;

 private:
  void Fill() const {
    if (!filled_) FillNow();
  }
  void FillNow() const;

  int width_;
  int height_;
  mutable std::vector<uint8_t> pixels_;
  uint8_t fill_[4];
  mutable bool filled_ = false;
  mutable std::function<void(Texture2D&)> painter_;
  uint64_t id_;
  uint32_t version_ = 1;
};

// A rectangle of a texture with a pivot, drawn by UI images and label sprite tags.
struct Sprite {
  std::shared_ptr<Texture2D> texture;
  Vector4 rect{0.0f};        // x, y, width, height in texture pixels
  Vector2 pivot{0.5f, 0.5f};  // 0..1 inside rect
  std::string name;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Vector4 rect,
                                        Vector2 pivot = {0.5f, 0.5f});
  // Texture coordinates of the rect: (u0, v0, u1, v1).
  Vector4 UV() const;
};

}  // namespace engine
