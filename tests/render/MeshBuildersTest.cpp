#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/MeshBuilders.h"

using namespace engine;

namespace {

// Every triangle's winding must agree with its vertex normals, or the GL backend culls the
// front faces and lights the back ones.
void expectWindingMatchesNormals(const MeshData& m, const std::string& name) {
    ASSERT_TRUE(isValid(m)) << name;
    ASSERT_EQ(m.normals.size(), m.positions.size()) << name;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const auto a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::length(face) < 1e-8f) continue;
        const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        ASSERT_GT(glm::dot(face, n), 0.0f) << name << ": triangle " << i / 3 << " faces the wrong way";
    }
}

}  // namespace

TEST(MeshBuilders, EveryBuilderWindsTowardsItsNormals) {
    const std::vector<glm::vec3> path = {{0, 0, 0}, {0, 0, 10}, {5, 1, 20}, {15, 1, 25}};
    const std::vector<glm::vec2> square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // counter-clockwise
    struct Case {
        const char* name;
        std::function<MeshData()> build;
        std::size_t triangles;
    };
    const Case cases[] = {
        {"box", [] { return meshes::box({2, 3, 4}); }, 12},
        {"cylinder", [] { return meshes::cylinder(1, 2, 16); }, 16 * 2 + 16 * 2},
        {"cylinder without caps", [] { return meshes::cylinder(1, 2, 8, false); }, 16},
        {"plane", [] { return meshes::plane({10, 10}, 4); }, 32},
        {"extrusion", [&] { return meshes::extrusion(square, path); }, 4 * 3 * 2},
        {"road ribbon", [&] { return meshes::roadRibbon(path, 7.0f); }, 3 * 2},
        {"terrain", [] { return meshes::terrainPatch({50, 50}, 5, [](float x, float z) { return std::sin(x * 0.2f) * 3 + z * 0.1f; }); }, 50},
    };
    for (const Case& c : cases) {
        const MeshData m = c.build();
        EXPECT_EQ(m.triangleCount(), c.triangles) << c.name;
        expectWindingMatchesNormals(m, c.name);
    }
}

TEST(MeshBuilders, RoadRibbonSpansItsWidthAndRunsUvAlongTheLength) {
    const MeshData m = meshes::roadRibbon({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}}, 8.0f, 0.5f);
    ASSERT_EQ(m.positions.size(), 6u);
    EXPECT_NEAR(glm::length(m.positions[1] - m.positions[0]), 8.0f, 1e-4f);
    EXPECT_NEAR(m.positions[0].x, -4.0f, 1e-4f);  // left edge first, +x is right
    EXPECT_FLOAT_EQ(m.uvs[0].x, 0.0f);
    EXPECT_FLOAT_EQ(m.uvs[1].x, 1.0f);
    EXPECT_NEAR(m.uvs[4].y, 15.0f, 1e-4f);  // 30 m at 0.5 per metre
}

TEST(MeshBuilders, DegenerateInputGivesAnEmptyMeshAndAnError) {
    Log::clear();
    EXPECT_TRUE(meshes::roadRibbon({{1, 0, 1}, {1, 0, 1}}, 4.0f).empty());  // one distinct point
    EXPECT_TRUE(meshes::extrusion({{0, 0}}, {{0, 0, 0}, {0, 0, 1}}).empty());
    EXPECT_EQ(Log::errorCount(), 2u);
    // Repeated points inside a path are skipped rather than making NaN normals.
    const MeshData m = meshes::roadRibbon({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 9}}, 2.0f);
    for (const auto& n : m.normals) EXPECT_FALSE(std::isnan(n.x));
    EXPECT_EQ(m.triangleCount(), 4u);
}

TEST(MeshBuilders, TerrainFollowsTheHeightFunction) {
    const auto h = [](float x, float z) { return x * 0.5f + z * 0.25f; };
    const MeshData m = meshes::terrainPatch({20, 40}, 4, h);
    for (const auto& p : m.positions) EXPECT_NEAR(p.y, h(p.x, p.z), 1e-4f);
    const glm::vec3 expected = glm::normalize(glm::vec3(-0.5f, 1.0f, -0.25f));
    EXPECT_NEAR(glm::dot(m.normals[7], expected), 1.0f, 1e-4f);
}

TEST(MeshData, AppendTransformsPositionsAndKeepsMirroredFacesOutward) {
    MeshData merged;
    appendMesh(merged, meshes::box({1, 1, 1}), glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)));
    appendMesh(merged, meshes::box({1, 1, 1}), glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
    EXPECT_EQ(merged.triangleCount(), 24u);
    EXPECT_NEAR(computeBounds(merged).centre.x, 5.0f, 1e-4f);
    expectWindingMatchesNormals(merged, "merged");
}

// The far copy of a batch: a big box keeps its faces and shading, a detail smaller than the grid
// goes, and corners shared by faces of different normals stay together (no cracks).
TEST(MeshData, ClusteredCopyDropsOnlyWhatTheGridCannotHold) {
    MeshData m;
    appendMesh(m, meshes::box({10, 6, 8}), glm::translate(glm::mat4(1.0f), glm::vec3(0.3f, 3.1f, -0.2f)));
    const std::size_t boxTriangles = m.triangleCount();
    appendMesh(m, meshes::cylinder(0.1f, 0.3f, 8), glm::translate(glm::mat4(1.0f), glm::vec3(20.1f, 0.1f, 0.1f)));
    for (const float cell : {0.5f, 1.0f}) {
        SCOPED_TRACE(cell);
        const MeshData far = clusteredCopy(m, cell);
        ASSERT_TRUE(isValid(far));
        EXPECT_EQ(far.triangleCount(), boxTriangles);  // the box whole, the small post gone
        EXPECT_LT(far.positions.size(), m.positions.size());
        for (const glm::vec3& p : far.positions) EXPECT_EQ(glm::round(p / cell) * cell, p);  // on the grid
        expectWindingMatchesNormals(far, "far box");
    }
    EXPECT_EQ(clusteredCopy(m, 0.0f).triangleCount(), m.triangleCount());
}
