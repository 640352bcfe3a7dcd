#pragma once
// Perspective camera. Screen points are in pixels with (0, 0) at the
// bottom-left corner of the target, as touches are reported.
#include "engine/core/Geometry.h"
#include "engine/core/Maths.h"

namespace engine {

class Camera {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.1f, 0.12f, 0.16f, 1.0f};
  bool clearColor = true;
  int cullingMask = -1;  // layers drawn (bit per layer)
  int depth = 0;         // cameras draw in ascending depth

  // Placement in the world; a camera looks along its local +Z (forward), up +Y.
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};

  void SetPixelSize(int width, int height);
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

  Vector3 forward() const { return rotation * Vector3(0, 0, 1); }
  Vector3 up() const { return rotation * Vector3(0, 1, 0); }
  Vector3 right() const { return rotation * Vector3(1, 0, 0); }
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));

  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix() const;
  Matrix4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  // x, y in pixels; z = distance in front of the camera along forward (negative behind).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // WorldToScreenPoint for many points of one placement: the matrices are made once
  // (WorldToScreenPoint makes them on every call), the results are the same.
  class ScreenProjection {
   public:
    Vector3 operator()(const Vector3& world) const;

   private:
    friend class Camera;
    Matrix4 viewProjection_{1.0f};
    Vector3 position_{0.0f}, forward_{0.0f, 0.0f, 1.0f};
    float width_ = 0, height_ = 0;
  };
  ScreenProjection Projection() const;
  // Through the near plane at the screen point, pointing away from the camera.
  Ray ScreenPointToRay(const Vector2& screen) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;  // z = distance along forward

 private:
  int width_ = 540;
  int height_ = 960;
};

}  // namespace engine
