/*
 * Turns the device's last pass into a PNG, a texture or a sprite, and loads PNGs back. Pixels in
 * memory are RGBA with the bottom row first, while PNG files start at the top, so both writing and
 * reading flip the rows. Failures come back as false or null, not as exceptions from the image
 * calls.
 */
#include "engine/render/ScreenCapture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace engine::ScreenCapture {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
  // The size check keeps the writer from reading past the buffer; a larger buffer is accepted and
  // its tail ignored.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    LogError("Screen capture: no pixels to write");
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) {
    // The error code stops this call from throwing on a filesystem error; a missing folder then
    // shows up as a failed write below.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  // PNG rows run top to bottom: start at the last row and step backwards.
  const size_t stride = static_cast<size_t>(width) * 4;
  const uint8_t* last = rgba.data() + stride * static_cast<size_t>(height - 1);
  // The negative stride does the flip without a copy: at 2 by 3 pixels, rows are read from offsets
  // 16, 8 and 0.
  int ok = stbi_write_png(file.string().c_str(), width, height, 4, last, -static_cast<int>(stride));
  if (!ok) {
    LogError("Screen capture: could not write " + file.string());
  }
  return ok != 0;
}

bool ReadPng(const std::filesystem::path& file, int& width, int& height, std::vector<uint8_t>& rgba) {
  int comp = 0;
  // The final 4 forces RGBA whatever the file holds; comp only receives the file's own channel
  // count.
  stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &comp, 4);
  if (!data) {
    return false;
  }
  const size_t stride = static_cast<size_t>(width) * 4;
  rgba.resize(stride * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(rgba.data() + stride * static_cast<size_t>(y),
                data + stride * static_cast<size_t>(height - 1 - y), stride);
  }
  // The decoder owns its buffer, so it is freed once the rows are copied.
  stbi_image_free(data);
  return true;
}

bool CaptureToPng(RenderDevice& device, int width, int height, const std::filesystem::path& file) {
  std::vector<uint8_t> rgba;
  if (!device.ReadPixels(width, height, rgba)) {
    LogError("Screen capture: could not read the frame");
    return false;
  }
  return WritePng(file, width, height, rgba);
}

std::shared_ptr<Texture2D> CaptureToTexture(RenderDevice& device, int width, int height) {
  std::vector<uint8_t> rgba;
  if (!device.ReadPixels(width, height, rgba)) {
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>(width, height);
  // Starts at 3, the first alpha byte, and steps one pixel at a time.
  for (size_t i = 3; i < rgba.size(); i += 4) {
    rgba[i] = 255;
  }
  tex->Pixels() = std::move(rgba);
  tex->mipmaps = true;
  // Comes after the pixels and the mipmap flag are set, so the new version covers both.
  tex->MarkChanged();
  return tex;
}

std::shared_ptr<Sprite> CaptureToSprite(RenderDevice& device, int width, int height) {
  auto tex = CaptureToTexture(device, width, height);
  if (!tex) {
    return nullptr;
  }
  return Sprite::Create(tex, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f});
}

}  // namespace engine::ScreenCapture
