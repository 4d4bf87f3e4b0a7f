/*
 * Copies the scene's components into the render world each frame and hands that world to the
 * backend. Components make their world entries when first enabled and add themselves to a list;
 * render() prunes those lists after a structure change, copies places and settings across, and
 * ends in finishFrame(), which steps the particles and draws. Disabling hides an entry but keeps
 * it, and onDestroy removes it. Components find the system through a global pointer, so where
 * there is none their calls mostly do nothing. With a backend that reads no scene, only visibility
 * and particles are kept up.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/LineDrawer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneCamera.h"

namespace engine {
namespace {
RenderSystem* gCurrent = nullptr;
}

// drawsNothing_ asks renderer_, the member, because the parameter has been moved from by then; it
// relies on renderer_ being declared earlier in the class. The renderer must not be null. A system
// made while another is current takes its place and remembers it.
RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<Renderer> renderer, glm::ivec2 windowPx)
    : engine_(engine), renderer_(std::move(renderer)), windowPx_(windowPx), drawsNothing_(!renderer_->readsScene()) {
    previous_ = gCurrent;
    gCurrent = this;
    engine_.addSystem(this, 100);
    setQualityLevel(engine.quality().effectiveLevel(), true);
    engine_.quality().onChanged([this](int level, bool expensive) {
        if (gCurrent == this) setQualityLevel(level == Quality::kAutomatic ? 3 : level, expensive);
    });
}

// Brings back the system that was current before this one, so nested systems must go in the
// reverse order of their making, or gCurrent would name one already gone.
RenderSystem::~RenderSystem() {
    engine_.removeSystem(this);
    gCurrent = previous_;
}

RenderSystem* RenderSystem::current() { return gCurrent; }

void RenderSystem::setQualityLevel(int level, bool expensive) { world_.setQualityLevel(level, expensive); }

// Searches the whole list before reusing a gap, since the texture may sit behind it: with ids 1
// (gone) and 2 (B), asking for B gives 2 and a new texture gets 1. Slot 0 holds the empty handle,
// so freed == 0 can mean that no gap was found. An id kept past its texture's life may later name
// another texture.
std::uint32_t RenderSystem::uiTextureId(TextureHandle texture) {
    if (!texture) return 0;
    std::size_t freed = 0;  // the id of a texture that is gone is given out again
    for (std::size_t i = 1; i < uiTextures_.size(); ++i) {
        if (uiTextures_[i] == texture) return static_cast<std::uint32_t>(i);
        if (!freed && !world_.texture(uiTextures_[i])) freed = i;
    }
    if (freed) {
        uiTextures_[freed] = texture;
        return static_cast<std::uint32_t>(freed);
    }
    uiTextures_.push_back(texture);
    return static_cast<std::uint32_t>(uiTextures_.size() - 1);
}

TextureHandle RenderSystem::uiTexture(std::uint32_t id) const {
    return id < uiTextures_.size() ? uiTextures_[id] : TextureHandle{};
}

// Each addition asks for the next frame's prune.
void RenderSystem::add(MeshRenderer* r) {
    renderers_.emplace_back(r);
    prunedAt_ = 0;
}
void RenderSystem::add(SceneCamera* c) {
    cameras_.emplace_back(c);
    prunedAt_ = 0;
}
void RenderSystem::add(SceneLight* l) {
    lights_.emplace_back(l);
    prunedAt_ = 0;
}
void RenderSystem::add(LineDrawer* l) {
    lines_.emplace_back(l);
    prunedAt_ = 0;
}
void RenderSystem::add(ParticleSystem* p) {
    particles_.emplace_back(p);
    prunedAt_ = 0;
}

template <class T> void RenderSystem::prune(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r || r->isDestroyPending(); });
}

void RenderSystem::render() {
    // Nothing is destroyed or marked for it, enabled, disabled, activated or deactivated without a
    // structure change: on the other frames (and when nothing was added) the lists are still live
    // and every renderer's visibility still holds.
    const bool structureChanged = prunedAt_ != engine_.world().structureVersion();
    if (structureChanged) {
        prune(renderers_);
        prune(cameras_);
        prune(lights_);
        prune(lines_);
        prune(particles_);
        liveRenderers_.clear();
        for (const auto& ref : renderers_) liveRenderers_.push_back(ref.get());
        prunedAt_ = engine_.world().structureVersion();
    }

    // Without drawing, a renderer's place is read by nobody: only its visibility is kept.
    if (drawsNothing_ && !structureChanged) {
        finishFrame();
        return;
    }
    for (MeshRenderer* r : liveRenderers_) {
        if (!r->instance_) continue;
        if (structureChanged) {
            const bool visible = r->isActiveAndEnabled();
            if (visible != r->visible_) {
                world_.setVisible(r->instance_, visible);
                r->visible_ = visible;
            }
        }
        // A hidden renderer leaves syncedVersion_ alone, so it catches up when shown: hidden at
        // version 5 and moved to 8, it differs from 5 and is copied in the same frame.
        if (!r->visible_ || drawsNothing_) continue;
        const Transform& t = r->transform();
        if (t.worldVersion() == r->syncedVersion_) continue;
        r->syncedVersion_ = t.worldVersion();
        const mat4& m = t.localToWorld();
        // The version can rise without the place changing, as when something moves and moves back;
        // comparing matrices then spares the world an update.
        if (m != r->synced_) {
            world_.setTransform(r->instance_, m);
            r->synced_ = m;
        }
    }
    if (drawsNothing_) {
        finishFrame();
        return;
    }
    for (const auto& ref : cameras_) {
        SceneCamera* c = ref.get();
        // The whole camera is overwritten, so changes made directly to the world's copy last only
        // until the next frame drawn.
        if (Camera* cam = world_.camera(c->camera_)) *cam = c->snapshot();
    }
    for (const auto& ref : lights_) {
        SceneLight* l = ref.get();
        if (l->kind == LightKind::Directional) {
            // Each active directional light writes to the one sun, so the last in the list wins;
            // with none active the sun keeps its values.
            if (!l->isActiveAndEnabled()) continue;
            world_.sun().direction = glm::normalize(l->transform().forward());
            world_.sun().colour = l->colour;
            world_.sun().intensity = l->intensity;
        } else if (PointLight* p = world_.pointLight(l->light_)) {
            p->position = l->transform().position();
            p->colour = l->colour;
            p->intensity = l->intensity;
            p->range = l->range;
            // Lamps are switched by scale.
            p->enabled = l->isActiveAndEnabled() && !isZeroScale(l->transform().localToWorld());
        }
    }
    for (const auto& ref : lines_) {
        LineDrawer* d = ref.get();
        LineRenderer* line = world_.line(d->line_);
        if (!line) continue;
        line->visible = d->isActiveAndEnabled();
        line->width = d->width;
        line->colour = d->colour;
        line->alignment = d->alignment;
        line->layer = d->gameObject().layer();
        line->points.resize(d->positions.size());
        // Points in local space are carried into the world here: (1, 0, 0) on an unturned,
        // unscaled object at (5, 0, 0) becomes (6, 0, 0). World-space points are copied as they
        // are.
        const mat4 m = d->useWorldSpace ? mat4(1.0f) : d->transform().localToWorld();
        for (std::size_t i = 0; i < d->positions.size(); ++i) {
            line->points[i] = d->useWorldSpace ? d->positions[i] : vec3(m * vec4(d->positions[i], 1.0f));
        }
    }
    finishFrame();
}

// Reached on every path through render(), so particles are stepped even when nothing is drawn.
// Settings and transforms are copied before simulate() so that the step uses this frame's values,
// and the hook runs after it, just ahead of the backend.
void RenderSystem::finishFrame() {
    for (const auto& ref : particles_) {
        ParticleSystem* p = ref.get();
        if (ParticleEmitter* e = world_.emitter(p->emitter_)) {
            // Visibility is worked out on a copy; written back to the component, one disabled
            // frame would clear its own flag for good.
            ParticleSettings s = p->settings;
            s.visible = p->settings.visible && p->isActiveAndEnabled();
            s.layer = p->gameObject().layer();
            e->settings = s;
            e->transform = p->transform().localToWorld();
            const GameObject* space = p->customSimulationSpace.get();
            e->spaceTransform = space ? space->transform().localToWorld() : mat4(1.0f);
        }
    }
    world_.simulate(engine_.time().deltaTime);
    if (beforeDraw_) beforeDraw_();
    renderer_->renderFrame(world_, &screen_, windowPx_);
}

// --- MeshRenderer

Material* MeshRenderer::material() {
    RenderSystem* s = RenderSystem::current();
    if (!s) return nullptr;
    // The first call swaps the shared material for a private copy, so edits through the returned
    // pointer reach this renderer alone. sharedMaterial then names that copy, and later calls
    // return it without copying again.
    if (!ownMaterial_) {
        const Material* shared = s->world().material(sharedMaterial);
        sharedMaterial = s->world().createMaterial(shared ? *shared : Material{});
        ownMaterial_ = true;
        if (static_cast<bool>(instance_)) s->world().setMaterial(instance_, sharedMaterial);
    }
    return s->world().material(sharedMaterial);
}

void MeshRenderer::setSharedMaterial(MaterialHandle m) {
    RenderSystem* s = RenderSystem::current();
    // The private copy must go while sharedMaterial still names it; a material that is truly
    // shared is left to its owner.
    if (ownMaterial_ && s) s->world().destroyMaterial(sharedMaterial);
    ownMaterial_ = false;
    sharedMaterial = m;
    if (s && static_cast<bool>(instance_)) s->world().setMaterial(instance_, m);
}

void MeshRenderer::onEnable() {
    RenderSystem* s = RenderSystem::current();
    // An instance is made once. Enabling again returns here, and render() shows it when it finds
    // visible_ out of step with the component.
    if (!s || static_cast<bool>(instance_)) return;
    MeshInstance inst;
    inst.mesh = mesh;
    inst.material = sharedMaterial;
    inst.world = transform().localToWorld();
    syncedVersion_ = transform().worldVersion();
    inst.layer = gameObject().layer();
    inst.isStatic = isStatic;
    instance_ = s->world().createInstance(inst);
    synced_ = inst.world;
    visible_ = true;
    s->add(this);
}

void MeshRenderer::onDisable() {
    // Kept in the world while disabled; hidden by the next frame's sync.
    if (RenderSystem* s = RenderSystem::current(); s && static_cast<bool>(instance_)) {
        s->world().setVisible(instance_, false);
        // Kept equal to the world's flag, so that render() sees a difference once the component is
        // enabled again.
        visible_ = false;
    }
}

void MeshRenderer::onDestroy() {
    if (RenderSystem* s = RenderSystem::current()) {
        if (static_cast<bool>(instance_)) s->world().destroyInstance(instance_);
        if (ownMaterial_) s->world().destroyMaterial(sharedMaterial);
    }
    instance_ = {};
}

// --- SceneCamera

Camera SceneCamera::snapshot() const {
    Camera c;
    c.position = transform().position();
    c.rotation = transform().rotation();
    c.fovDegrees = fieldOfView;
    c.nearClip = nearClipPlane;
    c.farClip = farClipPlane;
    c.layerCullDistances = layerCullDistances;
    c.cullingMask = cullingMask;
    c.viewport = viewport;
    c.depth = depth;
    c.clear = clear;
    c.clearColour = clearColour;
    c.targetTexture = targetTexture;
    c.enabled = isActiveAndEnabled();
    return c;
}

vec3 SceneCamera::worldToViewportPoint(const vec3& p) const {
    RenderSystem* s = RenderSystem::current();
    // With no render system a 1280 by 720 window is assumed, so the projection still has an aspect
    // ratio.
    const glm::ivec2 px = s ? s->windowSize() : glm::ivec2(1280, 720);
    const Camera c = snapshot();
    return worldToViewport(c, p, viewportAspect(c, px));
}

vec3 SceneCamera::worldToScreenPoint(const vec3& p) const {
    RenderSystem* s = RenderSystem::current();
    const glm::ivec2 px = s ? s->windowSize() : glm::ivec2(1280, 720);
    return worldToScreen(snapshot(), p, px);
}

void SceneCamera::onEnable() {
    RenderSystem* s = RenderSystem::current();
    if (!s) return;
    if (!camera_) {
        camera_ = s->world().createCamera(snapshot());
        s->add(this);
    }
    if (Camera* c = s->world().camera(camera_)) c->enabled = true;
}

void SceneCamera::onDisable() {
    if (RenderSystem* s = RenderSystem::current()) {
        if (Camera* c = s->world().camera(camera_)) c->enabled = false;
    }
}

void SceneCamera::onDestroy() {
    if (RenderSystem* s = RenderSystem::current(); s && static_cast<bool>(camera_)) s->world().destroyCamera(camera_);
    camera_ = {};
}

// --- SceneLight

void SceneLight::onEnable() {
    RenderSystem* s = RenderSystem::current();
    if (!s) return;
    // A directional light has no entry of its own; render() writes it to the world's sun.
    if (kind == LightKind::Point && !light_) light_ = s->world().createPointLight({});
    s->add(this);
}

void SceneLight::onDisable() {
    if (RenderSystem* s = RenderSystem::current()) {
        if (PointLight* p = s->world().pointLight(light_)) p->enabled = false;
    }
}

void SceneLight::onDestroy() {
    if (RenderSystem* s = RenderSystem::current(); s && static_cast<bool>(light_)) s->world().destroyPointLight(light_);
    light_ = {};
}

// --- LineDrawer

void LineDrawer::onEnable() {
    RenderSystem* s = RenderSystem::current();
    if (!s || static_cast<bool>(line_)) return;
    line_ = s->world().createLine({});
    s->add(this);
}

void LineDrawer::onDisable() {
    if (RenderSystem* s = RenderSystem::current()) {
        if (LineRenderer* l = s->world().line(line_)) l->visible = false;
    }
}

void LineDrawer::onDestroy() {
    if (RenderSystem* s = RenderSystem::current(); s && static_cast<bool>(line_)) s->world().destroyLine(line_);
    line_ = {};
}

// --- ParticleSystem

void ParticleSystem::onEnable() {
    RenderSystem* s = RenderSystem::current();
    if (!s || static_cast<bool>(emitter_)) return;
    // The seed is read only here, while finishFrame() copies the settings again every frame.
    emitter_ = s->world().createEmitter(settings, seed);
    s->add(this);
}

void ParticleSystem::onDisable() {
    if (RenderSystem* s = RenderSystem::current()) {
        // Only the emitter's copy is changed, so settings.visible still holds for when the system
        // is enabled again.
        if (ParticleEmitter* e = s->world().emitter(emitter_)) e->settings.visible = false;
    }
}

void ParticleSystem::onDestroy() {
    if (RenderSystem* s = RenderSystem::current(); s && static_cast<bool>(emitter_)) s->world().destroyEmitter(emitter_);
    emitter_ = {};
}

void ParticleSystem::emit(int count) {
    if (RenderSystem* s = RenderSystem::current()) {
        if (ParticleEmitter* e = s->world().emitter(emitter_)) e->emit(count);
    }
}

std::size_t ParticleSystem::liveCount() const {
    RenderSystem* s = RenderSystem::current();
    const ParticleEmitter* e = s ? s->world().emitter(emitter_) : nullptr;
    return e ? e->liveCount() : 0;
}

}  // namespace engine
