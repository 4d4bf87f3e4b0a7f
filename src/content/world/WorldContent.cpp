/*
 * Builds the world's single-piece scenery in code: the ground sheet, the cloud dome and the
 * traffic light, each a small object tree with meshes computed here. For ground and dome, the
 * build functions create and place a root and the dress functions hang the content under it, which
 * also works for a root made elsewhere. Without a render system the objects and the ground's
 * collider are still made and only the renderers are left out. Render meshes share one cache tied
 * to the palette's generation, so palette() has to run before the cache is fetched.
 */
#include "content/world/WorldContent.h"

#include <cmath>

#include "shared/Layers.h"
#include "content/world/CityTemplates.h"
#include "content/mesh/MeshKit.h"
#include "content/world/MountainTemplates.h"
#include "content/world/SceneryParts.h"
#include "content/world/TileTemplates.h"
#include "content/world/WorldData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/ColliderComponent.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "shared/MathConstants.h"

using namespace engine;

namespace content::world {

namespace kit = content::mesh;

namespace {

using shared::kPi;

// Meshes of the one-off objects, made again for a new render world.
struct OneOffMeshes {
    unsigned generation = 0;
    MeshHandle terrain, dome, post, lamp;
};
// Drops every cached handle once the palette has been rebuilt, since those handles belong to the
// earlier render world. The generation moves only inside palette(), so fetching the cache first
// would compare against the old number.
OneOffMeshes& oneOffs() {
    static OneOffMeshes m;
    if (m.generation != paletteGeneration()) m = OneOffMeshes{paletteGeneration(), {}, {}, {}, {}};
    return m;
}

// Runs make only when the slot is empty and a render system exists. Otherwise an empty slot stays
// empty and is returned as it is, so a later call can still fill it.
MeshHandle upload(MeshHandle& slot, MeshData (*make)(), const char* name) {
    RenderSystem* rs = RenderSystem::current();
    if (!slot && rs) slot = rs->world().createMesh(make(), name);
    return slot;
}

// Ground extent in metres, with the z extent in the result's y. A width of zero, as when no
// terrain was read, selects the fixed size.
glm::vec2 terrainSize() {
    const WorldData& d = worldData();
    return d.terrainSize.x > 0 ? glm::vec2(d.terrainSize.x, d.terrainSize.z) : glm::vec2(19200.0f, 14400.0f);
}

MeshData terrainMesh() {
    const glm::vec2 size = terrainSize();
    const int cells = static_cast<int>(std::round(size.x / 300.0f));
    // Square cells of 300 m along x; terrainPatch makes square grids, so stretch z afterwards.
    MeshData m = meshes::terrainPatch({size.x, size.x}, cells, [](float, float) { return -0.4f; }, size.x / 4.0f);
    // With the fallback size the factor is 14400 / 19200 = 0.75, so the 300 m cells end up 225 m
    // deep in z.
    const float zScale = size.y / size.x;
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        glm::vec3& p = m.positions[i];
        p.z *= zScale;
        // Fields and meadows: a patchwork of greens and straw in 300 m plots.
        const std::uint32_t h = kit::hash(static_cast<std::uint32_t>(p.x / 300.0f), static_cast<std::uint32_t>(p.z / 300.0f), 77);
        const float n = kit::unit(h);
        glm::vec4 c{0.33f + 0.06f * n, 0.46f + 0.05f * n, 0.2f, 1};
        if (h % 7 == 0) c = {0.55f, 0.52f, 0.3f, 1};
        // Tested last, so it wins over straw: a hash of 154 divides by both 7 and 11 and ends dark
        // green.
        if (h % 11 == 0) c = {0.2f, 0.33f, 0.16f, 1};
        m.colours[i] = c;
    }
    return m;
}

// A flattened half sphere, built ring by ring from rim to top. With radius 950 the rim lies at y =
// -20 and the top at 950 * 0.3 - 20 = 265. Each ring has 25 vertices for 24 sectors: the closing
// column lies on the first but needs u = 3 instead of 0.
MeshData domeMesh() {
    // Well inside the fog's end, so the clouds overhead stay visible and fade into the haze.
    const float r = std::min(worldData().skyDomeRadius, 950.0f);
    constexpr int kRings = 8, kSectors = 24;
    MeshData m;
    for (int ring = 0; ring <= kRings; ++ring) {
        const float elev = 0.5f * kPi * static_cast<float>(ring) / kRings;
        for (int s = 0; s <= kSectors; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / kSectors;
            const glm::vec3 d(std::cos(elev) * std::sin(a), std::sin(elev), std::cos(elev) * std::cos(a));
            m.positions.push_back(glm::vec3(d.x * r, d.y * r * 0.3f - 20.0f, d.z * r));
            m.normals.push_back(-d);
            m.uvs.push_back({static_cast<float>(s) / kSectors * 3.0f, static_cast<float>(ring) / kRings * 1.5f});
            // Thinner towards the horizon, where the fog takes over.
            const float alpha = std::clamp((d.y - 0.06f) * 4.0f, 0.0f, 1.0f);
            // Alpha is 0 up to d.y = 0.06 and full from 0.31, so the rim is invisible, the next
            // ring (sine 0.195) is about half opaque and the rings above are solid.
            m.colours.push_back({1, 1, 1, alpha});
        }
    }
    for (int ring = 0; ring < kRings; ++ring)
        for (int s = 0; s < kSectors; ++s) {
            const auto a = static_cast<std::uint32_t>(ring * (kSectors + 1) + s), b = a + 1, c = a + kSectors + 1, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});  // facing inward
        }
    return m;
}

MeshData postMesh() {
    MeshData m;
    const glm::vec4 grey{0.3f, 0.32f, 0.33f, 1};
    kit::prism(m, kit::place({0, 0, 0}), 0.14f, 0.11f, 5.8f, 6, grey);
    kit::box(m, kit::place({1.8f, 5.5f, 0}), {3.8f, 0.16f, 0.16f}, grey);
    kit::box(m, kit::place({3.4f, 4.0f, -0.05f}), {0.5f, 1.5f, 0.35f}, {0.12f, 0.12f, 0.12f, 1});  // housing
    kit::box(m, kit::place({3.4f, 5.5f, -0.05f}), {0.08f, 0.06f, 0.08f}, grey);
    // These heights and x = 3.4 repeat the lamp positions in buildTrafficLight; change both
    // together or the visors leave their lenses.
    for (float y : {4.15f, 4.6f, 5.05f})  // visors
        kit::box(m, kit::place({3.4f, y + 0.16f, 0.2f}), {0.4f, 0.03f, 0.16f}, {0.1f, 0.1f, 0.1f, 1});
    return m;
}

MeshData lampMesh() {
    MeshData lens = meshes::cylinder(0.17f, 0.06f, 12, true);
    MeshData m;
    appendMesh(m, lens, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0)));
    return m;
}

GameObject* buildTrafficLight(World& world) {
    GameObject* root = world.createObject("TrafficLight");
    root->setLayer(shared::layers::Scenery);
    const WorldPalette* pal = palette();
    OneOffMeshes& m = oneOffs();
    // First child: the three lamps, red, green, yellow, facing the traffic they govern: the post
    // stands at its stop line on the driver's right, the driver comes from +z.
    GameObject* lamps = world.createObject("Lamps", &root->transform());
    // Child order is not height order: from the top the lamps run red, yellow, green, while yellow
    // is the last child.
    const struct {
        const char* name;
        float y;
    } order[3] = {{"Red", 5.05f}, {"Green", 4.15f}, {"Yellow", 4.6f}};
    for (const auto& l : order) {
        GameObject* lamp = world.createObject(l.name, &lamps->transform());
        lamp->transform().setLocalPosition({3.4f, l.y, 0.14f});
        if (pal) {
            auto* r = lamp->addComponent<MeshRenderer>();
            r->mesh = upload(m.lamp, &lampMesh, "TrafficLight/lamp");
            r->sharedMaterial = pal->lightOff;
        }
    }
    GameObject* post = world.createObject("Post", &root->transform());
    if (pal) {
        auto* r = post->addComponent<MeshRenderer>();
        r->mesh = upload(m.post, &postMesh, "TrafficLight/post");
        r->sharedMaterial = pal->props;
    }
    return root;
}

}  // namespace

void registerWorldTemplates() {
    registerTileTemplates();
    registerCityTemplates();
    registerMountainTemplates();
    Templates::add("TrafficLight", &buildTrafficLight);
}

void prepareWorldContent() {
    prepareTiles();
    prepareCities();
}

GameObject* buildTerrain(World& world) {
    GameObject* root = world.createObject("TerrainOBJ");
    root->transform().setPosition(worldData().terrainPosition);
    dressTerrain(*root);
    return root;
}

// Call once per root, as each call adds another Ground child with its own collider.
void dressTerrain(GameObject& root) {
    World& world = root.world();
    root.setLayer(shared::layers::Terrain);
    GameObject* ground = world.createObject("Ground", &root.transform());
    ground->setLayer(shared::layers::Terrain);
    // Kept for the program's life and shared by every ground built here, since it does not depend
    // on the render world and so needs no generation check.
    static std::shared_ptr<const MeshShape> shape;
    if (!shape) shape = shapeOf(terrainMesh());
    if (const WorldPalette* pal = palette()) {
        auto* r = ground->addComponent<MeshRenderer>();
        r->mesh = upload(oneOffs().terrain, &terrainMesh, "TerrainOBJ");
        r->sharedMaterial = pal->ground;
        r->isStatic = false;  // moved at every world shift
    }
    ground->addComponent<MeshCollider>()->mesh = shape;
}

GameObject* buildSkyDome(World& world) {
    GameObject* dome = world.createObject("SkyDome");
    dome->transform().setPosition(worldData().skyDomePosition);
    dressSkyDome(*dome);
    return dome;
}

void dressSkyDome(GameObject& dome) {
    GameObject* clouds = dome.world().createObject("Clouds", &dome.transform());
    if (const WorldPalette* pal = palette()) {
        auto* r = clouds->addComponent<MeshRenderer>();
        r->mesh = upload(oneOffs().dome, &domeMesh, "SkyDome");
        r->sharedMaterial = pal->clouds;
    }
}

}  // namespace content::world
