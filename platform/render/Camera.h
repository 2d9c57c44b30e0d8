#pragma once

#include "platform/core/Math.h"
#include "platform/core/Range.h"
#include "platform/core/Ray.h"
#include "platform/scene/Component.h"

namespace platform {

/// A view of the world. Camera space has +z forward (the transform's forward), +y up and +x right;
/// the picture fills the whole screen, so the aspect ratio is the screen's width over its height.
/// Screen points are pixels with the origin at the bottom-left.
class Camera final : public Component {
 public:
  /// The main camera: the first enabled camera marked main, else the first enabled camera, else null.
  /// "First" is in the order the cameras were enabled.
  static Camera* Main();

  bool IsMain() const { return main_; }
  void SetMain(bool main) { main_ = main; }
  bool Orthographic() const { return orthographic_; }
  void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
  /// Vertical field of view in degrees (perspective).
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  /// Half the view's height in world units (orthographic).
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  float NearClipPlane() const { return near_; }
  float FarClipPlane() const { return far_; }
  void SetClipPlanes(float nearPlane, float farPlane) {
    near_ = nearPlane;
    far_ = farPlane;
  }
  /// What is seen where nothing is drawn: at the horizon when the camera has a sky.
  const Vec4& BackgroundColor() const { return background_; }
  void SetBackgroundColor(const Vec4& rgba) { background_ = rgba; }
  /// Straight up; the sky blends from the background at the horizon to this. Alpha 0 (the default):
  /// no sky, the background is flat.
  const Vec4& SkyColor() const { return sky_; }
  void SetSkyColor(const Vec4& rgba) { sky_ = rgba; }
  bool HasSky() const { return sky_.w > 0; }

  /// Screen width over height.
  float Aspect() const;
  /// World to camera space, ignoring the transform's scale.
  Mat4 ViewMatrix() const;
  /// Camera space to clip space with depth -1 (near) to 1 (far), as OpenGL wants it.
  Mat4 ProjectionMatrix() const;

  /// x, y in screen pixels; z is the distance in front of the camera along its forward axis (negative
  /// behind it, where x and y are mirrored and not meaningful).
  Vec3 WorldToScreenPoint(const Vec3& world) const;

  /// WorldToScreenPoint with the camera's pose, lens and the screen taken once, for projecting many
  /// points in one frame; it goes stale when any of them changes.
  class ScreenProjection {
   public:
    Vec3 ToScreen(const Vec3& world) const;
    /// The point is in front of the camera and inside the screen (its edges included); without the
    /// divides of ToScreen, as it is asked for many points a frame.
    bool Sees(const Vec3& world) const;

   private:
    friend class Camera;
    Quat toCamera_{1, 0, 0, 0};
    Mat3 toCameraMatrix_{1};
    Vec2 halfView_{0};  // half the view's width and height: at unit distance, or in world units (orthographic)
    Vec3 eye_{0};
    Vec2 screen_{0};
    bool orthographic_ = false;
    float orthographicSize_ = 0, tanHalf_ = 0, aspect_ = 1;
  };
  ScreenProjection Projection() const;
  /// The inverse: screen x, y in pixels and z the distance in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  /// The ray from the near plane through a screen point, direction normalised.
  Ray ScreenPointToRay(const Vec2& screen) const;

  template <class V>
  void Fields(V& v) {
    v("main", main_);
    v("orthographic", orthographic_);
    v("fieldOfView", fieldOfView_, Range{1, 179});
    v("orthographicSize", orthographicSize_, Range{0.001, 100000});
    v("nearClipPlane", near_, Range{0.001, 100000});
    v("farClipPlane", far_, Range{0.01, 1000000});
    v("backgroundColor", background_);
    v("skyColor", sky_);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 FromCameraSpace(const Vec3& local) const;

  bool main_ = false;
  bool orthographic_ = false;
  float fieldOfView_ = 60;
  float orthographicSize_ = 5;
  float near_ = 0.3f;
  float far_ = 1000;
  Vec4 background_{0.19f, 0.3f, 0.47f, 1};
  Vec4 sky_{0};
};

}  // namespace platform
