#pragma once
// Screen capture: the last drawn frame as pixels, a PNG file or a sprite.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class RenderDevice;

namespace ScreenCapture {

// RGBA rows bottom to top (as GL reads them).
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);
bool ReadPng(const std::filesystem::path& file, int& width, int& height, std::vector<uint8_t>& rgba);
// Reads the device's last pass and writes it to `file`.
bool CaptureToPng(RenderDevice& device, int width, int height, const std::filesystem::path& file);
// A new 24-bit RGB texture (alpha forced opaque) with mip maps, holding the frame.
std::shared_ptr<Texture2D> CaptureToTexture(RenderDevice& device, int width, int height);
// A sprite showing the whole captured texture, pivot at the centre.
std::shared_ptr<Sprite> CaptureToSprite(RenderDevice& device, int width, int height);

}  // namespace ScreenCapture
}  // namespace engine
