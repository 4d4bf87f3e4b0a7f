#include "platform/ui/UIPolylineDrawer.h"

#include <cmath>

namespace engine {

void UIPolylineDrawer::populate(UIMeshBuilder& mesh, const RectTransform&, UIBuildContext&) {
    if (points_.size() < 2 || thickness_ <= 0.0f) return;
    mesh.setTexture(kWhiteTexture);
    const vec4 c = drawColour();
    const float half = thickness_ * 0.5f;
    const vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

    bool havePrevious = false;
    vec2 previousNormal{0.0f};
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        const vec2 a = points_[i], b = points_[i + 1];
        const vec2 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length < 1e-6f) continue;  // repeated points (a blanked route) draw nothing
        const vec2 n = vec2(-d.y, d.x) / length * half;
        if (havePrevious) {
            // The parallelogram of both segments' end edges covers the wedge a bend opens on either side.
            const vec2 join[4] = {a - previousNormal, a - n, a + previousNormal, a + n};
            mesh.quad(join, uvs, c);
        }
        const vec2 corners[4] = {a - n, b - n, b + n, a + n};
        mesh.quad(corners, uvs, c);
        previousNormal = n;
        havePrevious = true;
    }
}

}  // namespace engine
