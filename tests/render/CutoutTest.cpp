#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "GLTestContext.h"
#include "platform/render/Image.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/RenderWorld.h"

using namespace engine;

namespace {

MaterialHandle unlit(RenderWorld& w, glm::vec4 colour, TextureHandle texture = {}) {
    Material m(ShaderKind::Unlit);
    m.setColor("_Color", colour);
    m.texture = texture;
    return w.createMaterial(m);
}

void place(RenderWorld& w, MeshHandle mesh, MaterialHandle material, float y) {
    MeshInstance i;
    i.mesh = mesh;
    i.material = material;
    i.world = glm::translate(glm::mat4(1.0f), glm::vec3(0, y, 0));
    w.createInstance(i);
}

}  // namespace

// Opaque materials skip the see-through test unless their texture or vertex colours have clear
// parts: those must still let what lies behind show.
TEST(Cutout, ClearTexelsAndVertexColoursOfOpaqueMaterialsShowWhatLiesBehind) {
    struct Case {
        const char* what;
        bool clearTexels, clearVertices;
    } cases[] = {{"clear texels", true, false}, {"clear vertex colours", false, true}, {"nothing clear", false, false}};
    for (const Case& c : cases) {
        // A renderer of its own: GPU copies are keyed by handles, which a new world hands out again.
        GLTestContext gl(320, 180);
        REQUIRE_GL(gl);
        RenderWorld w;
        Camera cam;
        cam.position = {0, 10, 0};
        cam.rotation = lookRotation({0, -1, 0}, {0, 0, 1});
        w.createCamera(cam);
        // Red below, and above it a white panel with one half clear where the case says.
        place(w, w.createMesh(meshes::plane({60, 60})), unlit(w, {1, 0, 0, 1}), -2.0f);
        Image img(4, 1);
        for (int x = 0; x < 4; ++x) img.rgba[std::size_t(x) * 4 + 3] = x < 2 && c.clearTexels ? 0 : 255;
        for (std::size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
        MeshData panel = meshes::plane({60, 60}, 2);
        panel.colours.assign(panel.positions.size(), glm::vec4(1));
        for (std::size_t i = 0; i < panel.positions.size(); ++i)
            if (c.clearVertices && panel.positions[i].x < 1.0f) panel.colours[i].a = 0.0f;
        const TextureHandle t = w.createTexture(img, TextureFilter::Nearest, TextureWrap::Clamp, false);
        place(w, w.createMesh(panel), unlit(w, {1, 1, 1, 1}, t), 0.0f);

        const Image shot = gl.frame(w);
        const glm::vec3 left = worldToScreen(cam, {-5, 0, 0}, {320, 180}), right = worldToScreen(cam, {5, 0, 0}, {320, 180});
        const auto red = [&](glm::vec3 p) {
            const glm::u8vec4 px = shot.pixel(int(p.x), int(p.y));
            return px.r > 200 && px.g < 40;
        };
        const auto white = [&](glm::vec3 p) {
            const glm::u8vec4 px = shot.pixel(int(p.x), int(p.y));
            return px.r > 200 && px.g > 200 && px.b > 200;
        };
        const bool clear = c.clearTexels || c.clearVertices;
        EXPECT_EQ(int(red(left)) + int(red(right)), clear ? 1 : 0) << c.what << ": red shows through the clear half only";
        EXPECT_EQ(int(white(left)) + int(white(right)), clear ? 1 : 2) << c.what << ": the rest is white";
    }
}
