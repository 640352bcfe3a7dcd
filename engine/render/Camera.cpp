/*
 * Turns a camera's placement and field of view into matrices, and converts points between the
 * world and pixels. WorldToScreenPoint goes through Projection(), whose result is a snapshot:
 * moving or resizing the camera afterwards does not change it. The way back uses no inverse
 * matrix; ScreenToWorldPoint takes its direction from ScreenPointToRay, which works from the field
 * of view and rotation.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Camera::SetPixelSize(int width, int height) {
  // At least one pixel each way, so aspect() and the pixel divisions in ScreenPointToRay have no
  // zero divisor.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void Camera::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 f = target - position;
  if (glm::length(f) < 1e-8f) {
    return;
  }
  f = glm::normalize(f);
  // The cross product vanishes when f is parallel to worldUp, so world Z stands in: with both at
  // (0, 1, 0), r becomes (-1, 0, 0).
  Vector3 r = glm::cross(worldUp, f);
  if (glm::length(r) < 1e-6f) {
    r = glm::cross(Vector3(0, 0, 1), f);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: local x, y, z in world
  rotation = glm::normalize(glm::quat_cast(basis));
}

Matrix4 Camera::ViewMatrix() const {
  // The world is left-handed (x right, y up, z forward, as the game's data is
  // authored); GL looks down -Z, so camera space is mirrored in z. Backends draw
  // clockwise triangles as front faces to match.
  Matrix4 world = glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation);
  Matrix4 flip = glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
  return flip * glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return Projection()(world);
}

Camera::ScreenProjection Camera::Projection() const {
  ScreenProjection p;
  p.viewProjection_ = ViewProjection();
  p.position_ = position;
  p.forward_ = forward();
  p.width_ = static_cast<float>(width_);
  p.height_ = static_cast<float>(height_);
  return p;
}

Vector3 Camera::ScreenProjection::operator()(const Vector3& world) const {
  Vector4 clip = viewProjection_ * Vector4(world, 1.0f);
  float depthAlong = glm::dot(world - position_, forward_);
  // A point in the camera's own plane has w = 0 and no pixel; only its depth means anything.
  if (std::abs(clip.w) < 1e-12f) {
    return {0, 0, depthAlong};
  }
  Vector3 ndc = Vector3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * width_, (ndc.y * 0.5f + 0.5f) * height_, depthAlong};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  Ray ray = ScreenPointToRay({screen.x, screen.y});
  float cosine = glm::dot(ray.direction, forward());
  // Depth is measured along forward, not along the ray: 60 degrees off axis the cosine is 0.5, so
  // z = 10 lies 20 units along the ray.
  return position + ray.direction * (screen.z / std::max(cosine, 1e-6f));
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  float nx = screen.x / static_cast<float>(width_) * 2.0f - 1.0f;
  float ny = screen.y / static_cast<float>(height_) * 2.0f - 1.0f;
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  Vector3 local(nx * tanHalf * aspect(), ny * tanHalf, 1.0f);
  Vector3 dir = glm::normalize(rotation * local);
  Ray ray;
  ray.direction = dir;
  ray.origin = position + dir * (nearClipPlane / std::max(glm::dot(dir, forward()), 1e-6f));
  return ray;
}

}  // namespace engine
