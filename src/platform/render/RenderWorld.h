#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Handle.h"
#include "platform/render/Image.h"
#include "platform/render/Lighting.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshInstance.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Quality.h"
#include "platform/render/Sky.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldQuads.h"

namespace engine {

struct MeshEntry {
    MeshData data;
    Bounds bounds;
    std::uint32_t version = 0;
};

// Static instances merged per material, layer and ground cell.
struct StaticBatch {
    MaterialHandle material;
    int layer = 0;
    MeshData mesh;
    Bounds bounds;
};

// Everything there is to draw, independent of any backend: the headless and GL renderers read
// the same world. Every object is named by a handle; a stale handle reads as absent.
class RenderWorld {
public:
    // Meshes. Invalid data is logged and replaced by an empty mesh.
    MeshHandle createMesh(MeshData data, const std::string& name = "mesh");
    bool updateMesh(MeshHandle h, MeshData data);
    void destroyMesh(MeshHandle h);
    const MeshEntry* mesh(MeshHandle h) const { return meshes_.get(h); }

    // Textures from pixels drawn by the game or from PNG/JPEG files (a white texture on error).
    TextureHandle createTexture(Image image, TextureFilter filter = TextureFilter::Linear,
                                TextureWrap wrap = TextureWrap::Repeat, bool mipmaps = true);
    TextureHandle loadTexture(const std::string& path, TextureWrap wrap = TextureWrap::Repeat);
    // A texture a camera draws into (the size comes from width and height).
    TextureHandle createRenderTexture(int width, int height);
    bool updateTexture(TextureHandle h, Image image);
    void destroyTexture(TextureHandle h);
    const Texture* texture(TextureHandle h) const { return textures_.get(h); }

    // Materials are shared: changing one changes every instance that uses it.
    MaterialHandle createMaterial(Material material);
    Material* material(MaterialHandle h) { return materials_.get(h); }
    const Material* material(MaterialHandle h) const { return materials_.get(h); }
    void destroyMaterial(MaterialHandle h) { materials_.remove(h); }

    // Mesh instances. Changes go through the setters so static batches know to rebuild.
    InstanceHandle createInstance(const MeshInstance& instance);
    void destroyInstance(InstanceHandle h);
    const MeshInstance* instance(InstanceHandle h) const { return instances_.get(h); }
    void setTransform(InstanceHandle h, const glm::mat4& world);
    void setVisible(InstanceHandle h, bool visible);
    void setMaterial(InstanceHandle h, MaterialHandle material);
    void setMesh(InstanceHandle h, MeshHandle mesh);
    void setLayer(InstanceHandle h, int layer);

    CameraHandle createCamera(const Camera& camera = {}) { return cameras_.add(camera); }
    Camera* camera(CameraHandle h) { return cameras_.get(h); }
    const Camera* camera(CameraHandle h) const { return cameras_.get(h); }
    void destroyCamera(CameraHandle h) { cameras_.remove(h); }
    // Enabled cameras in drawing order (increasing depth, then creation order).
    std::vector<CameraHandle> camerasInDrawOrder() const;

    LineHandle createLine(LineRenderer line) { return lines_.add(std::move(line)); }
    LineRenderer* line(LineHandle h) { return lines_.get(h); }
    void destroyLine(LineHandle h) { lines_.remove(h); }

    EmitterHandle createEmitter(const ParticleSettings& settings, std::uint32_t seed);
    ParticleEmitter* emitter(EmitterHandle h) { return emitters_.get(h); }
    void destroyEmitter(EmitterHandle h) { emitters_.remove(h); }

    PointLightHandle createPointLight(const PointLight& light) { return pointLights_.add(light); }
    PointLight* pointLight(PointLightHandle h) { return pointLights_.get(h); }
    void destroyPointLight(PointLightHandle h) { pointLights_.remove(h); }

    WorldQuadHandle createWorldQuads(WorldQuadSet set) { return worldQuads_.add(std::move(set)); }
    WorldQuadSet* worldQuads(WorldQuadHandle h) { return worldQuads_.get(h); }
    void destroyWorldQuads(WorldQuadHandle h) { worldQuads_.remove(h); }

    Sun& sun() { return sun_; }
    const Sun& sun() const { return sun_; }
    Ambient& ambient() { return ambient_; }
    const Ambient& ambient() const { return ambient_; }
    Fog& fog() { return fog_; }
    const Fog& fog() const { return fog_; }
    SkyGradient& sky() { return sky_; }
    const SkyGradient& sky() const { return sky_; }

    // Without the expensive changes only the draw distance and particle share follow the level.
    void setQualityLevel(int level, bool applyExpensiveChanges = true);
    int qualityLevel() const { return qualityLevel_; }
    const QualitySettings& quality() const { return quality_; }
    // The sun's shadow map size alone, for measuring what it costs (0: off).
    void setSunShadowMap(int texels) { quality_.sunShadowMap = texels; }

    // Advances every particle emitter by dt.
    void simulate(float dt);

    // Merged static geometry, rebuilt on first use after a static instance changed.
    const std::vector<StaticBatch>& staticBatches() const;
    std::uint32_t staticVersion() const { return staticVersion_; }
    void setStaticCellSize(float metres);

    // Read-only walks for the backends.
    const HandlePool<MeshInstance, InstanceTag>& instances() const { return instances_; }
    const HandlePool<LineRenderer, LineTag>& lines() const { return lines_; }
    const HandlePool<ParticleEmitter, EmitterTag>& emitters() const { return emitters_; }
    const HandlePool<PointLight, PointLightTag>& pointLights() const { return pointLights_; }
    const HandlePool<WorldQuadSet, WorldQuadTag>& worldQuadSets() const { return worldQuads_; }
    const HandlePool<MeshEntry, MeshTag>& meshes() const { return meshes_; }
    const HandlePool<Texture, TextureTag>& textures() const { return textures_; }

private:
    void touchStatic(const MeshInstance* inst);
    void rebuildStaticBatches() const;

    HandlePool<MeshEntry, MeshTag> meshes_;
    HandlePool<Texture, TextureTag> textures_;
    HandlePool<Material, MaterialTag> materials_;
    HandlePool<MeshInstance, InstanceTag> instances_;
    HandlePool<Camera, CameraTag> cameras_;
    HandlePool<LineRenderer, LineTag> lines_;
    HandlePool<ParticleEmitter, EmitterTag> emitters_;
    HandlePool<PointLight, PointLightTag> pointLights_;
    HandlePool<WorldQuadSet, WorldQuadTag> worldQuads_;
    Sun sun_;
    Ambient ambient_;
    Fog fog_;
    SkyGradient sky_;
    int qualityLevel_ = 4;
    QualitySettings quality_ = qualitySettingsFor(4);
    float staticCellSize_ = 250.0f;
    std::uint32_t nextMeshVersion_ = 1;
    std::uint32_t nextTextureVersion_ = 1;
    mutable std::vector<StaticBatch> staticBatches_;
    mutable bool staticDirty_ = false;
    mutable std::uint32_t staticVersion_ = 0;
};

// True when the matrix squashes everything to a point: a lamp switched off by scale.
bool isZeroScale(const glm::mat4& m);

}  // namespace engine
