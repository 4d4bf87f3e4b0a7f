#include "content/vehicles/MirrorRig.h"

#include "content/vehicles/TemplateParts.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTextureOwner.h"
#include "platform/render/SceneCamera.h"
#include "weather/ReflectionAngle.h"

using namespace engine;

namespace content::vehicles {

using namespace content::mesh;
namespace {

constexpr float kHalfWidth = 0.13f, kHalfHeight = 0.26f;

// A quad in the local xy plane facing +z. Seen from the front, +x lies on the left; the camera
// behind the glass looks the same way as the viewer's reflection, so u grows towards +x.
MeshData glassQuad(float halfWidth, float halfHeight, bool mirrored) {
    MeshData m;
    m.positions = {{-halfWidth, -halfHeight, 0}, {halfWidth, -halfHeight, 0}, {halfWidth, halfHeight, 0}, {-halfWidth, halfHeight, 0}};
    m.normals.assign(4, {0, 0, 1});
    const float u0 = mirrored ? 0.0f : 1.0f, u1 = 1.0f - u0;
    m.uvs = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
    m.colours.assign(4, vec4(1.0f));
    // Clockwise seen from +z.
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

void addMirror(GameObject& root, const char* name, vec3 at, vec3 eye) {
    GameObject* mirror = makeChild(root, name, at);
    // Face the mirror half way between the driver and straight back, so the driver sees behind.
    const vec3 toEye = glm::normalize(eye - at);
    const vec3 back = glm::normalize(vec3(at.x > 0 ? 0.3f : -0.3f, 0.0f, -1.0f));
    mirror->transform().setLocalRotation(math::lookRotation(glm::normalize(toEye + back)));
    GameObject* camObject = makeChild(*mirror, "MirrorCamera", {0.0f, 0.0f, 0.02f});
    makeChild(*mirror, "Dummy");
    makeChild(*mirror, "LookPosition", {0.0f, 0.0f, 1.0f});
    GameObject* glass = makeChild(*mirror, "Glass");
    GameObject* backing = makeChild(*mirror, "Backing", {0.0f, 0.0f, -0.01f});
    auto* reflection = mirror->addComponent<ReflectionAngle>();
    reflection->mirrorCameraTransform = camObject;
    reflection->dummy = mirror->transform().find("Dummy") ? &mirror->transform().find("Dummy")->gameObject() : nullptr;
    reflection->lookPosition = &mirror->transform().find("LookPosition")->gameObject();

    RenderSystem* rs = RenderSystem::current();
    if (!rs) return;
    RenderWorld& w = rs->world();
    const TextureHandle picture = w.createRenderTexture(128, 256);
    auto* owner = mirror->addComponent<RenderTextureOwner>();
    owner->texture = picture;
    auto* cam = camObject->addComponent<SceneCamera>();
    cam->fieldOfView = 34.0f;
    cam->nearClipPlane = 0.2f;
    cam->farClipPlane = 600.0f;
    cam->depth = -10;
    cam->targetTexture = picture;
    cam->setEnabled(false);

    Material glassMaterial(ShaderKind::Unlit);
    glassMaterial.texture = picture;
    auto* g = glass->addComponent<MeshRenderer>();
    g->mesh = w.createMesh(glassQuad(kHalfWidth, kHalfHeight, true), "mirror-glass");
    g->setSharedMaterial(w.createMaterial(glassMaterial));
    owner->meshes.push_back(g->mesh);
    owner->materials.push_back(g->sharedMaterial);
    Material frame(ShaderKind::Lit);
    frame.colour = {0.05f, 0.05f, 0.05f, 1.0f};
    frame.doubleSided = true;
    auto* b = backing->addComponent<MeshRenderer>();
    b->mesh = w.createMesh(glassQuad(kHalfWidth + 0.025f, kHalfHeight + 0.025f, false), "mirror-backing");
    b->setSharedMaterial(w.createMaterial(frame));
    owner->meshes.push_back(b->mesh);
    owner->materials.push_back(b->sharedMaterial);
}

}  // namespace

void addMirrors(GameObject& root, vec3 eye, float windowBase, float cabFront) {
    // On arms ahead of the doors: inside the view from the driver's seat, as on a real cab.
    for (float side : {-1.0f, 1.0f})
        addMirror(root, side < 0 ? "MirrorLeft" : "MirrorRight", {side * 1.42f, windowBase + 0.3f, cabFront + 0.45f}, eye);
}

}  // namespace content::vehicles
