/*
 * Checks that geometry packed into shared GPU buffers stays apart, first from the picture and then
 * from the bytes. The first test draws four static boxes of one material and looks for each box's
 * colour at its place, before and after one is moved. The second fills a pool directly, makes it
 * grow repeatedly, and reads every range back from the buffers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "GLTestContext.h"
#include "platform/render/GLMeshPool.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/Renderer.h"

using namespace engine;

namespace {

struct Box {
    glm::vec3 at;
    glm::vec4 colour;
};

// Looks at the one pixel the point projects to and allows each channel to be off by less than 8 of
// 255. The point must lie inside the picture, and the colour must reach the screen unlit.
bool shows(const Image& shot, const Camera& cam, glm::vec3 at, glm::vec4 colour) {
    const glm::vec3 p = worldToScreen(cam, at, {shot.width, shot.height});
    const glm::u8vec4 px = shot.pixel(int(p.x), int(p.y));
    const glm::vec3 want = glm::vec3(colour) * 255.0f;
    return std::abs(px.r - want.r) < 8 && std::abs(px.g - want.g) < 8 && std::abs(px.b - want.b) < 8;
}

}  // namespace

// Static batches of one material in different cells share one buffer and go as one multi-draw:
// each must still draw its own triangles, also after the batches are rebuilt.
TEST(StaticPool, BatchesOfOneMaterialInManyCellsDrawTheirOwnGeometryInOneCall) {
    GLTestContext gl(320, 240);
    REQUIRE_GL(gl);
    RenderWorld w;
    // With cells of 10, boxes at 8 and -8 fall into different cells, which gives four batches.
    w.setStaticCellSize(10.0f);
    Camera cam;
    cam.position = {0, 40, 0};
    // The view goes straight down, so the up direction has to be something other than the y axis;
    // here it is +z.
    cam.rotation = lookRotation({0, -1, 0}, {0, 0, 1});
    cam.clear = CameraClear::Colour;
    w.createCamera(cam);
    w.sun().intensity = 0.0f;  // no shadow map, whose casters would be one more call
    const MaterialHandle white = w.createMaterial(Material(ShaderKind::Unlit));
    const Box boxes[] = {{{-8, 0, -8}, {1, 0, 0, 1}}, {{8, 0, -8}, {0, 1, 0, 1}}, {{-8, 0, 8}, {0, 0, 1, 1}}, {{8, 0, 8}, {1, 1, 0, 1}}};
    std::vector<InstanceHandle> placed;
    for (const Box& b : boxes) {
        MeshInstance i;
        // The colour sits in each box's mesh, so all four can share one material and still be told
        // apart.
        i.mesh = w.createMesh(meshes::box({4, 4, 4}, b.colour));
        i.material = white;
        i.world = glm::translate(glm::mat4(1.0f), b.at);
        i.isStatic = true;
        placed.push_back(w.createInstance(i));
    }
    Image shot = gl.frame(w);
    ASSERT_EQ(w.staticBatches().size(), 4u);
    for (const Box& b : boxes) EXPECT_TRUE(shows(shot, cam, b.at, b.colour)) << "box at " << b.at.x << ", " << b.at.z;
    NullRenderer null;
    null.renderFrame(w, nullptr, gl.window->drawableSize());
    EXPECT_EQ(gl.renderer->lastFrame().drawCalls, null.lastFrame().drawCalls);
    EXPECT_EQ(gl.renderer->lastFrame().submissions, 1) << "the four batches of one material go as one call";

    // Moving one rebuilds every batch into the buffer anew.
    w.setTransform(placed[0], glm::translate(glm::mat4(1.0f), glm::vec3(-8, 0, 0)));
    // The moved box is now 8 away from its old place, so the old spot must show the background.
    // The others are checked too, because wrong offsets after a rebuild would show up in them.
    shot = gl.frame(w);
    EXPECT_TRUE(shows(shot, cam, {-8, 0, 0}, boxes[0].colour));
    EXPECT_FALSE(shows(shot, cam, boxes[0].at, boxes[0].colour)) << "the old place is empty";
    for (int k = 1; k < 4; ++k) EXPECT_TRUE(shows(shot, cam, boxes[k].at, boxes[k].colour)) << "box " << k;
}

// A pool that grows copies what it holds: earlier ranges keep reading their own data.
TEST(StaticPool, GrowingKeepsEveryRangeItsData) {
    GLTestContext gl(64, 64);
    REQUIRE_GL(gl);
    // A vertex is a single float here, which lets the data be compared as plain number lists.
    GLMeshPool pool([] { glVertexAttribPointer(0, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr); }, sizeof(float));
    std::vector<std::vector<float>> vertices;
    std::vector<std::vector<std::uint32_t>> indices;
    std::vector<GLMeshPool::Range> ranges;
    for (int m = 0; m < 6; ++m) {
        // Sizes run 3, 6, 12, 24, 48, 96. Those before m add up to 3 less than its own: 45 before
        // the 48.
        const std::size_t n = std::size_t(3) << m;  // each bigger than all before: every append grows
        vertices.emplace_back(n);
        indices.emplace_back(n);
        for (std::size_t i = 0; i < n; ++i) {
            // No two meshes share a value: mesh 2 holds 2000 to 2011, so data from a wrong range
            // is noticed.
            vertices.back()[i] = float(m * 1000 + int(i));
            // Counts down from n - 1, relative to the mesh's own vertices: the first mesh gets 2,
            // 1, 0.
            indices.back()[i] = std::uint32_t(n - 1 - i);
        }
        ranges.push_back(pool.append(vertices.back().data(), n, indices.back().data(), n));
    }
    // The buffer names are asked for only after the last append, as growing may replace the
    // buffers. The index buffer binding belongs to the vertex array, so it has to be read while
    // that is bound.
    glBindVertexArray(pool.vertexArray());
    GLint vbo = 0, ibo = 0;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &vbo);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &ibo);
    glBindVertexArray(0);
    ASSERT_NE(vbo, 0);
    ASSERT_NE(ibo, 0);
    for (std::size_t m = 0; m < ranges.size(); ++m) {
        const auto n = vertices[m].size();
        ASSERT_EQ(ranges[m].indexCount, GLsizei(n));
        std::vector<float> v(n);
        std::vector<std::uint32_t> i(n);
        // Reading through the copy target leaves the vertex array's own bindings alone.
        glBindBuffer(GL_COPY_READ_BUFFER, GLuint(vbo));
        // The base vertex counts vertices and must be multiplied by their size: vertex 9 starts at
        // byte 36. The index offset further down is already in bytes.
        glGetBufferSubData(GL_COPY_READ_BUFFER, GLintptr(ranges[m].baseVertex) * GLintptr(sizeof(float)), GLsizeiptr(n * sizeof(float)), v.data());
        glBindBuffer(GL_COPY_READ_BUFFER, GLuint(ibo));
        glGetBufferSubData(GL_COPY_READ_BUFFER, GLintptr(ranges[m].indexOffset), GLsizeiptr(n * sizeof(std::uint32_t)), i.data());
        EXPECT_EQ(v, vertices[m]) << "mesh " << m;
        EXPECT_EQ(i, indices[m]) << "mesh " << m;
    }
}
