/*
 * Writes tinted quads to the draw list and runs each graphic's fade. A fade moves only the tint,
 * from its value at the start to a target; crossFadeColor sets it up and tickFade advances it to
 * the end. A shared count of active fades follows each graphic's flag, so starting and ending a
 * fade must go through setFading.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {
std::atomic<int> gRunningFades{0};
std::atomic<std::uint64_t> gRaycastTargetVersion{0};
}  // namespace

void UIMeshBuilder::quad(vec2 min, vec2 max, vec2 uvMin, vec2 uvMax, vec4 colour) {
    const vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    quad(corners, uvs, colour);
}

void UIMeshBuilder::quad(const vec2 (&corners)[4], const vec2 (&uvs)[4], vec4 colour) {
    UIQuad& q = list_.quads.emplace_back();
    for (int i = 0; i < 4; ++i) {
        q.position[i] = vec3(toOutput_ * vec4(corners[i], 0.0f, 1.0f));
        q.uv[i] = uvs[i];
    }
    q.colour = colour * tint_;
    q.texture = texture_;
    q.clipped = clipped_;
    q.clip = clip_;
    ++count_;
}

// A graphic destroyed in mid-fade must give back its count, or runningFades would never return to
// zero.
Graphic::~Graphic() { setFading(false); }

int Graphic::runningFades() { return gRunningFades.load(std::memory_order_relaxed); }

void Graphic::setRaycastTarget(bool on) {
    if (on == raycastTarget_) return;
    raycastTarget_ = on;
    gRaycastTargetVersion.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t Graphic::raycastTargetVersion() { return gRaycastTargetVersion.load(std::memory_order_relaxed); }

void Graphic::setFading(bool on) {
    if (on != fade_.active) gRunningFades.fetch_add(on ? 1 : -1, std::memory_order_relaxed);
    fade_.active = on;
}

void Graphic::crossFadeColor(vec4 target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    vec4 to = tint_;
    // Channels that are not chosen stay at the current tint, so an alpha fade started during a
    // colour fade stops the colour where it is.
    if (useRGB) to = vec4(vec3(target), to.a);
    if (useAlpha) to.a = target.a;
    if (duration <= 0.0f) {
        tint_ = to;
        setFading(false);
        return;
    }
    // This must come before fade_ is overwritten, because setFading compares with the old flag;
    // restarting a running fade then adds nothing to the count.
    setFading(true);
    fade_ = {true, tint_, to, 0.0f, duration, ignoreTimeScale};
}

void Graphic::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    crossFadeColor(vec4(vec3(tint_), alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::tickFade(float deltaTime, float unscaledDeltaTime) {
    if (!fade_.active) return;
    fade_.elapsed += fade_.ignoreTimeScale ? unscaledDeltaTime : deltaTime;
    // The duration is above zero here, as crossFadeColor applies shorter fades at once. Clamping
    // ends a late frame exactly on the target: 0.25 s into a 0.2 s fade gives 1.
    const float t = std::clamp(fade_.elapsed / fade_.duration, 0.0f, 1.0f);
    tint_ = glm::mix(fade_.from, fade_.to, t);
    if (t >= 1.0f) setFading(false);
}

}  // namespace engine
