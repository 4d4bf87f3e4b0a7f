#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Handle.h"

namespace engine {

// A camera on a scene object; it looks along the object's forward axis.
class SceneCamera : public Component {
public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    std::array<float, kLayerCount> layerCullDistances{};
    std::uint32_t cullingMask = 0xffffffffu;
    vec4 viewport{0, 0, 1, 1};
    int depth = 0;
    CameraClear clear = CameraClear::Sky;
    vec4 clearColour{0, 0, 0, 1};
    TextureHandle targetTexture;  // draw into this render texture (a mirror) instead of the window

    SceneCamera();
    ~SceneCamera() override;
    SceneCamera(const SceneCamera&) = delete;
    SceneCamera& operator=(const SceneCamera&) = delete;

    // The enabled camera tagged "MainCamera", or the first enabled camera.
    static SceneCamera* main();
    // x, y in 0..1 across the viewport (0, 0 bottom left), z = metres in front of the camera.
    vec3 worldToViewportPoint(const vec3& world) const;
    vec3 worldToScreenPoint(const vec3& world) const;
    Camera snapshot() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class RenderSystem;
    CameraHandle camera_;
};

enum class LightKind { Directional, Point };

// The sun (directional: it shines along its object's forward axis) or a lamp.
class SceneLight : public Component {
public:
    LightKind kind = LightKind::Point;
    vec3 colour{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class RenderSystem;
    PointLightHandle light_;
};

}  // namespace engine
