#include "platform/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/render/GLMeshPool.h"
#include "platform/render/GLShaders.h"

namespace engine {
namespace {

struct Vertex {
    glm::vec3 position, normal;
    glm::vec2 uv;
    glm::vec4 colour;
};

struct GpuMesh {
    std::uint32_t generation = 0, version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool cutout = false;  // a vertex colour clear enough to be dropped
    bool flatUp = false;  // level and facing up, like a stretch of ground: it shades nothing beneath it
    float top = 0.0f;     // the highest vertex
};

// A static batch in the static pool, with what its drawing needs to know of it.
struct StaticMesh {
    GLMeshPool::Range range;
    bool cutout = false, flatUp = false;
    float top = 0.0f;
};

struct GpuTexture {
    std::uint32_t generation = 0, version = 0;
    GLuint id = 0;
    GLuint framebuffer = 0, depth = 0;  // render textures only
    bool cutout = false;  // texels clear enough to be dropped
};

void release(GpuTexture& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    if (t.id) glDeleteTextures(1, &t.id);
    t = {};
}

void release(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = {};
}

GLuint compile(GLenum type, const char* src, const char* what) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error(std::string("GL shader '") + what + "' does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs, const char* what) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, what), f = compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::error(std::string("GL program '") + what + "' does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Interleaves a MeshData into `out` (reused between calls).
void interleave(const MeshData& m, std::vector<Vertex>& out) {
    out.resize(m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        out[i] = {m.positions[i], i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0),
                  i < m.uvs.size() ? m.uvs[i] : glm::vec2(0), i < m.colours.size() ? m.colours[i] : glm::vec4(1)};
    }
}

void setVertexLayout() {
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, colour)));
}

// Variant bits of the scene program.
enum SceneVariant : std::uint32_t {
    kKindMask = 3,  // 0 lit, 1 unlit, 2 emissive, 3 soft particle
    kAlphaTest = 1u << 2,
    kWet = 1u << 3,
    kShadows = 1u << 4,
    kSpecular = 1u << 5,
    kFog = 1u << 6,
    kTextured = 1u << 7,
    kLightShift = 8,  // and the next 4 bits: how many lamps reach the draw
};

struct SceneLocations {
    GLint viewProjection, textureScale, texture, colour, emission, wetness, darkening, shininess, specularStrength, eye,
        toSun, sunColour, ambientSky, ambientGround, fogColour, fogRange, lightPosition, lightColour,
        lightInverseRange, lightMatrix, shadowMap;
};

struct SceneProgram {
    GLuint id = 0;
    SceneLocations u{};
    std::uint32_t stamp = 0;  // the camera pass whose uniforms it holds
};

// What every scene program of one camera pass shares.
struct PassUniforms {
    glm::mat4 viewProjection{1.0f}, lightMatrix{1.0f};
    glm::vec3 eye{0.0f}, toSun{0, 1, 0}, sunColour{0.0f}, ambientSky{0.0f}, ambientGround{0.0f}, fogColour{0.0f};
    glm::vec2 fogRange{0.0f};
};

// The lamps that reach one draw.
struct DrawLights {
    int count = 0;
    glm::vec3 position[glsl::kMaxLights], colour[glsl::kMaxLights];
    float range[glsl::kMaxLights];
    float inverseRange[glsl::kMaxLights];
};

bool hasClearTexel(const Image& img) {
    for (std::size_t i = 3; i < img.rgba.size(); i += 4)
        if (img.rgba[i] == 0) return true;
    return false;
}

// Whether every face looks up and the whole mesh lies within a few centimetres of one height.
bool isFlatUp(const MeshData& m) {
    if (m.positions.empty() || m.normals.size() != m.positions.size()) return false;
    float lo = m.positions[0].y, hi = lo;
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        if (m.normals[i].y < 0.98f * glm::length(m.normals[i])) return false;
        lo = std::min(lo, m.positions[i].y);
        hi = std::max(hi, m.positions[i].y);
    }
    return hi - lo < 0.1f;
}

bool hasClearColour(const MeshData& m) {
    return std::any_of(m.colours.begin(), m.colours.end(), [](const glm::vec4& c) { return c.a < 0.003f; });
}

}  // namespace

struct GLRenderer::Impl {
    GLuint screen = 0, screenPlain = 0, shadow = 0;
    // Sky variants by their bits: gradient 1, sun 2, stars 4, moon 8; compiled on first use.
    std::array<GLuint, 16> skyPrograms{};
    std::array<bool, 16> skyTried{};
    std::unordered_map<std::uint32_t, SceneProgram> scenePrograms;
    const SceneProgram* currentScene = nullptr;  // null after another program was used
    std::uint32_t passStamp = 0;
    PassUniforms pass;
    std::uint32_t passFlags = 0;  // shadows, specular, fog of this pass
    DrawLights passLights;
    // The sun's shadow map: a depth texture drawn from the sun before the window's camera.
    GLuint windowFramebuffer = 0;
    GLuint shadowFramebuffer = 0, shadowDepth = 0;
    int shadowSize = 0;
    bool shadowReady = false;
    glm::mat4 lightMatrix{1.0f};
    std::array<glm::vec4, 6> lightPlanes{};  // the shadow map's box: left, right, bottom, top, near, far
    GLuint skyVao = 0;
    GLuint instanceBuffer = 0;
    GLsizeiptr instanceCapacity = 0;
    GpuMesh stream;  // lines, particles and world quads, refilled per draw
    GLsizeiptr streamVboCapacity = 0, streamIboCapacity = 0;
    GLuint screenVao = 0, screenVbo = 0, screenIbo = 0;
    std::array<GLint, 2> screenSize{-1, -1};  // uScreen of screenPlain, screen
    // What the screen buffers hold: the HUD mostly stands still, so most frames upload nothing.
    std::vector<ScreenVertex> screenVertices;
    std::vector<std::uint32_t> screenIndices;
    GLuint white = 0;
    std::vector<GpuMesh> meshes;
    std::vector<GpuTexture> textures;
    // The static batches and their coarser copies share one pool, so that a run of batches of
    // one material is one draw call. Its instance attributes read a constant identity.
    std::unique_ptr<GLMeshPool> staticPool;
    GLuint identityBuffer = 0;
    GLRangeRun staticRun;
    std::vector<StaticMesh> staticMeshes;
    // Coarser copies of the static batches for far off, made the first time one is wanted.
    static constexpr std::array<float, 4> kLodCells{0.5f, 1.0f, 2.0f, 4.0f};
    std::vector<std::array<GLMeshPool::Range, kLodCells.size()>> staticLods;
    std::vector<std::array<bool, kLodCells.size()>> staticLodMade;
    float pixelAngle = 0.0f;  // the angle one pixel of the pass's viewport spans, in radians
    // Copies made per frame: after the map streams in, the rest follow over the next frames
    // (drawn in full meanwhile) instead of all at once in one long frame.
    static constexpr int kLodsPerFrame = 8;
    int lodsMade = 0;
    std::uint32_t staticVersion = 0;
    std::vector<Vertex> scratch;
    struct OpaqueDraw {
        bool shadowed;   // reads the sun's shadow map
        bool underfoot;  // level ground below the eye
        float distance;  // for ground: how far below the eye
        bool isStatic;
        std::uint32_t material;  // far scenery by material, so that its batches go as few draw calls
        std::uint32_t index;  // into staticOpaque's batches or the queue's opaque draws
    };
    std::vector<OpaqueDraw> opaqueOrder;
    glm::ivec2 lastSize{0};
    int triangles = 0, drawCalls = 0, shadowDrawCalls = 0, submissions = 0;

    GLint shadowLightMatrix = -1;

    bool init();
    ~Impl();
    void uploadMesh(GpuMesh& gpu, const MeshData& data);
    const GpuMesh* meshFor(const RenderWorld& world, MeshHandle h);
    GLuint textureFor(const RenderWorld& world, TextureHandle h);
    void uploadRenderTarget(GpuTexture& gpu, const Texture& t);
    // Binds the render texture's framebuffer; false when it cannot be drawn into.
    bool bindTarget(const RenderWorld& world, TextureHandle h);
    void sweep(const RenderWorld& world);
    // The scene program of `variant`, compiled on first use; null when it cannot be built.
    SceneProgram* sceneProgram(std::uint32_t variant);
    GLuint skyProgram(unsigned variant);
    // Picks and binds the program and state for `m`; false when nothing can be drawn with it.
    bool bindMaterial(const RenderWorld& world, const Material* m, int kind = -1, bool cutoutMesh = false,
                      const DrawLights* lights = nullptr, bool shadowed = false);
    // Whether a sphere reaches into the shadow map's box, where the sun's shadows are looked up.
    bool inShadowBox(glm::vec3 centre, float radius) const;
    void beginPass(const RenderWorld& world, const RenderQueue& q);
    void selectLights(glm::vec3 centre, float radius, DrawLights& out) const;
    void drawInstanced(const GpuMesh& mesh, GLsizeiptr matrixOffset, GLsizei count);
    // Batch `i` as detailed as a pixel can show at `nearness` metres.
    const GLMeshPool::Range& staticMeshFor(const std::vector<StaticBatch>& batches, std::uint32_t i, float nearness);
    GLMeshPool::Range appendStatic(const MeshData& data);
    void uploadStaticBatches(const std::vector<StaticBatch>& batches);
    void syncStaticBatches(const RenderWorld& world);
    void drawStaticRun();
    void drawStream(const MeshData& data, GLuint first, GLsizei count);
    void drawSky(const RenderWorld& world, const Camera& cam, float aspect);
    void drawCamera(const RenderWorld& world, const Camera& cam, const RenderQueue& q, glm::ivec4 vp);
    void uploadInstances(const RenderQueue& q);
    void drawShadowMap(const RenderWorld& world, const Camera& cam, const RenderQueue& q);
    void drawScreen(const RenderWorld& world, const ScreenGeometry& g, glm::ivec2 px);
};

bool GLRenderer::Impl::init() {
    screen = link(glsl::kScreenVertex, glsl::withDefines(glsl::kScreenFragment, "#define TEXTURED 1\n").c_str(), "screen");
    screenPlain = link(glsl::kScreenVertex, glsl::kScreenFragment, "screen, plain");
    shadow = link(glsl::kShadowVertex, glsl::kShadowFragment, "shadow");
    if (!skyProgram(15) || !screen || !screenPlain || !shadow) return false;
    // The plainest and the fullest scene variants, so a driver that cannot run them fails here.
    if (!sceneProgram(0) ||
        !sceneProgram(kTextured | kAlphaTest | kShadows | kSpecular | kWet | kFog | std::uint32_t(glsl::kMaxLights) << kLightShift))
        return false;
    shadowLightMatrix = glGetUniformLocation(shadow, "uLightMatrix");
    glGenVertexArrays(1, &skyVao);
    glGenBuffers(1, &instanceBuffer);
    staticPool = std::make_unique<GLMeshPool>(setVertexLayout, sizeof(Vertex));
    glGenBuffers(1, &identityBuffer);
    glBindVertexArray(staticPool->vertexArray());
    glBindBuffer(GL_ARRAY_BUFFER, identityBuffer);
    const glm::mat4 identity(1.0f);
    glBufferData(GL_ARRAY_BUFFER, sizeof identity, &identity, GL_STATIC_DRAW);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(GLuint(4 + c));
        glVertexAttribPointer(GLuint(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(GLsizeiptr(c) * GLsizeiptr(sizeof(glm::vec4))));
        glVertexAttribDivisor(GLuint(4 + c), 1);
    }
    glGenVertexArrays(1, &stream.vao);
    glGenBuffers(1, &stream.vbo);
    glGenBuffers(1, &stream.ibo);
    glBindVertexArray(stream.vao);
    glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
    setVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.ibo);

    glGenVertexArrays(1, &screenVao);
    glGenBuffers(1, &screenVbo);
    glGenBuffers(1, &screenIbo);
    glBindVertexArray(screenVao);
    glBindBuffer(GL_ARRAY_BUFFER, screenVbo);
    const auto stride = GLsizei(sizeof(ScreenVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ScreenVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ScreenVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ScreenVertex, colour)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, screenIbo);
    glBindVertexArray(0);
    for (std::size_t i = 0; i < 2; ++i) {
        const GLuint p = i == 0 ? screenPlain : screen;
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
        screenSize[i] = glGetUniformLocation(p, "uScreen");
    }

    const std::uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

GLRenderer::Impl::~Impl() {
    for (auto& m : meshes) release(m);
    for (auto& t : textures) release(t);
    release(stream);
    if (screenVao) glDeleteVertexArrays(1, &screenVao);
    if (screenVbo) glDeleteBuffers(1, &screenVbo);
    if (screenIbo) glDeleteBuffers(1, &screenIbo);
    if (skyVao) glDeleteVertexArrays(1, &skyVao);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (identityBuffer) glDeleteBuffers(1, &identityBuffer);
    if (white) glDeleteTextures(1, &white);
    if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
    if (shadowDepth) glDeleteTextures(1, &shadowDepth);
    for (auto& [variant, p] : scenePrograms)
        if (p.id) glDeleteProgram(p.id);
    for (GLuint p : skyPrograms)
        if (p) glDeleteProgram(p);
    for (GLuint p : {screen, screenPlain, shadow})
        if (p) glDeleteProgram(p);
}

void GLRenderer::Impl::uploadMesh(GpuMesh& gpu, const MeshData& data) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    interleave(data, scratch);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch.size() * sizeof(Vertex)), scratch.data(), GL_STATIC_DRAW);
    setVertexLayout();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = GLsizei(data.indices.size());
    gpu.cutout = hasClearColour(data);
    gpu.flatUp = isFlatUp(data);
    gpu.top = data.positions.empty() ? 0.0f : data.positions[0].y;
    for (const glm::vec3& p : data.positions) gpu.top = std::max(gpu.top, p.y);
}

const GpuMesh* GLRenderer::Impl::meshFor(const RenderWorld& world, MeshHandle h) {
    const MeshEntry* e = world.mesh(h);
    if (!e) return nullptr;
    if (meshes.size() <= h.index) meshes.resize(h.index + 1);
    GpuMesh& gpu = meshes[h.index];
    if (gpu.generation != h.generation || gpu.version != e->version) {
        uploadMesh(gpu, e->data);
        gpu.generation = h.generation;
        gpu.version = e->version;
    }
    return &gpu;
}

GLuint GLRenderer::Impl::textureFor(const RenderWorld& world, TextureHandle h) {
    const Texture* t = world.texture(h);
    if (!t) return white;
    if (textures.size() <= h.index) textures.resize(h.index + 1);
    GpuTexture& gpu = textures[h.index];
    if (gpu.generation != h.generation || gpu.version != t->version) {
        if (gpu.generation != h.generation) release(gpu);
        if (!gpu.id) glGenTextures(1, &gpu.id);
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        if (t->renderTarget) {
            uploadRenderTarget(gpu, *t);
            gpu.cutout = true;  // drawn alpha, whatever the camera cleared to
            gpu.generation = h.generation;
            gpu.version = t->version;
            return gpu.id;
        }
        // GL's first row is the bottom one; uv (0, 0) must sample the image's bottom left.
        const Image& img = t->image;
        gpu.cutout = hasClearTexel(img);
        const std::size_t row = std::size_t(img.width) * 4;
        std::vector<std::uint8_t> flipped(img.rgba.size());
        for (int y = 0; y < img.height; ++y)
            std::memcpy(&flipped[std::size_t(y) * row], &img.rgba[std::size_t(img.height - 1 - y) * row], row);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        const bool linear = t->filter == TextureFilter::Linear;
        if (t->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        t->mipmaps ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                                   : (linear ? GL_LINEAR : GL_NEAREST));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        const GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gpu.generation = h.generation;
        gpu.version = t->version;
    }
    return gpu.id;
}

void GLRenderer::Impl::uploadRenderTarget(GpuTexture& gpu, const Texture& t) {
    const int w = t.image.width, h = t.image.height;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!gpu.framebuffer) glGenFramebuffers(1, &gpu.framebuffer);
    if (!gpu.depth) glGenRenderbuffers(1, &gpu.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("GL: a render texture of " + std::to_string(w) + " x " + std::to_string(h) + " cannot be drawn into");
        glDeleteFramebuffers(1, &gpu.framebuffer);
        gpu.framebuffer = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer);
}

bool GLRenderer::Impl::bindTarget(const RenderWorld& world, TextureHandle h) {
    textureFor(world, h);
    if (h.index >= textures.size() || !textures[h.index].framebuffer) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, textures[h.index].framebuffer);
    return true;
}

// Frees GPU copies whose mesh or texture is gone from the world.
void GLRenderer::Impl::sweep(const RenderWorld& world) {
    for (std::uint32_t i = 0; i < meshes.size(); ++i)
        if (meshes[i].vao && !world.mesh(MeshHandle{i, meshes[i].generation})) release(meshes[i]);
    for (std::uint32_t i = 0; i < textures.size(); ++i)
        if (textures[i].id && !world.texture(TextureHandle{i, textures[i].generation})) release(textures[i]);
}

SceneProgram* GLRenderer::Impl::sceneProgram(std::uint32_t variant) {
    auto [it, added] = scenePrograms.try_emplace(variant);
    SceneProgram& p = it->second;
    if (!added) return p.id ? &p : nullptr;
    const std::string defines = glsl::sceneVariantDefines(int(variant & kKindMask), variant & kTextured, variant & kAlphaTest,
                                                          int(variant >> kLightShift), variant & kShadows,
                                                          variant & kSpecular, variant & kFog, variant & kWet);
    const std::string fragment = glsl::withDefines(glsl::kSceneFragment, defines);
    p.id = link(glsl::kSceneVertex, fragment.c_str(), ("scene " + std::to_string(variant)).c_str());
    if (!p.id) return nullptr;
#define LOC(name, str) p.u.name = glGetUniformLocation(p.id, str)
    LOC(viewProjection, "uViewProjection"); LOC(textureScale, "uTextureScale"); LOC(texture, "uTexture");
    LOC(colour, "uColour"); LOC(emission, "uEmission"); LOC(wetness, "uWetness"); LOC(darkening, "uDarkening");
    LOC(shininess, "uShininess"); LOC(specularStrength, "uSpecularStrength"); LOC(eye, "uEye"); LOC(toSun, "uToSun");
    LOC(sunColour, "uSunColour"); LOC(ambientSky, "uAmbientSky"); LOC(ambientGround, "uAmbientGround");
    LOC(fogColour, "uFogColour"); LOC(fogRange, "uFogRange");
    LOC(lightPosition, "uLightPosition"); LOC(lightColour, "uLightColour"); LOC(lightInverseRange, "uLightInverseRange");
    LOC(lightMatrix, "uLightMatrix"); LOC(shadowMap, "uShadowMap");
#undef LOC
    return &p;
}

GLuint GLRenderer::Impl::skyProgram(unsigned variant) {
    if (skyTried[variant]) return skyPrograms[variant];
    skyTried[variant] = true;
    std::string defines;
    if (variant & 1) defines += "#define GRADIENT 1\n";
    if (variant & 2) defines += "#define SUN 1\n";
    if (variant & 4) defines += "#define STARS 1\n";
    if (variant & 8) defines += "#define MOON 1\n";
    const std::string fragment = glsl::withDefines(glsl::kSkyFragment, defines);
    skyPrograms[variant] = link(glsl::kSkyVertex, fragment.c_str(), ("sky " + std::to_string(variant)).c_str());
    return skyPrograms[variant];
}

bool GLRenderer::Impl::bindMaterial(const RenderWorld& world, const Material* m, int kind, bool cutoutMesh,
                                    const DrawLights* lights, bool shadowed) {
    static const Material fallback(ShaderKind::Lit);
    if (!m) m = &fallback;
    const GLuint texture = textureFor(world, m->texture);
    const bool cutoutTexture = texture != white && m->texture.index < textures.size() && textures[m->texture.index].cutout;
    if (kind < 0) kind = m->kind == ShaderKind::Lit ? 0 : m->kind == ShaderKind::Unlit ? 1 : 2;
    // Only what can be see-through drops fragments; the rest keeps the early depth test.
    const bool alphaTest = m->blend != BlendMode::Opaque || kind == 3 || cutoutMesh || cutoutTexture || m->colour.a < 0.003f;
    std::uint32_t variant = std::uint32_t(kind) | (alphaTest ? kAlphaTest : 0u) | (texture != white ? kTextured : 0u) |
                            (passFlags & kFog);
    if (kind == 0) {
        variant |= passFlags & kSpecular;
        // The sky's sheen only where it shows: on a soaked surface.
        if ((variant & kSpecular) && m->wetness > 0.0f) variant |= kWet;
        if (shadowed) variant |= passFlags & kShadows;
        // A variant per number of lamps: the loop unrolls, and each lamp's uniforms are read as constants.
        if (lights && lights->count > 0) variant |= std::uint32_t(lights->count) << kLightShift;
    }
    SceneProgram* p = sceneProgram(variant);
    if (!p) return false;
    if (p != currentScene) {
        glUseProgram(p->id);
        currentScene = p;
    }
    if (p->stamp != passStamp) {
        const SceneLocations& u = p->u;
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &pass.viewProjection[0][0]);
        glUniform1i(u.texture, 0);
        glUniform1i(u.shadowMap, 1);
        glUniform3fv(u.eye, 1, &pass.eye.x);
        glUniform3fv(u.toSun, 1, &pass.toSun.x);
        glUniform3fv(u.sunColour, 1, &pass.sunColour.x);
        glUniform3fv(u.ambientSky, 1, &pass.ambientSky.x);
        glUniform3fv(u.ambientGround, 1, &pass.ambientGround.x);
        glUniform3fv(u.fogColour, 1, &pass.fogColour.x);
        glUniform2fv(u.fogRange, 1, &pass.fogRange.x);
        glUniformMatrix4fv(u.lightMatrix, 1, GL_FALSE, &pass.lightMatrix[0][0]);
        p->stamp = passStamp;
    }
    const SceneLocations& u = p->u;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const glm::vec4 colour(glm::pow(glm::max(glm::vec3(m->colour), glm::vec3(0.0f)), glm::vec3(2.2f)), m->colour.a);
    glUniform4fv(u.colour, 1, &colour.x);
    const glm::vec3 emission = m->emissionColour * m->emission;
    glUniform3fv(u.emission, 1, &emission.x);
    if (kind == 0) {
        // Wet surfaces: darker albedo, sharper and stronger highlights.
        const float wet = std::clamp(m->wetness, 0.0f, 1.0f);
        const float gloss = glm::mix(m->glossiness, 0.95f, wet);
        const float shininess = std::exp2(gloss * 10.0f + 1.0f);
        glUniform1f(u.wetness, wet);
        glUniform1f(u.darkening, glm::mix(1.0f, 0.45f, wet));
        glUniform1f(u.shininess, shininess);
        glUniform1f(u.specularStrength, (0.04f + 0.9f * wet) * (shininess + 8.0f) / 25.0f);
        if (variant >> kLightShift) {
            glUniform3fv(u.lightPosition, lights->count, &lights->position[0].x);
            glUniform3fv(u.lightColour, lights->count, &lights->colour[0].x);
            glUniform1fv(u.lightInverseRange, lights->count, lights->inverseRange);
        }
    }
    glUniform2fv(u.textureScale, 1, &m->textureScale.x);
    if (m->doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    if (m->blend == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, m->blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    return true;
}

void GLRenderer::Impl::beginPass(const RenderWorld& world, const RenderQueue& q) {
    const QualitySettings& quality = world.quality();
    ++passStamp;
    currentScene = nullptr;
    pass.viewProjection = q.viewProjection;
    pass.eye = q.eye;
    const Sun& sun = world.sun();
    const glm::vec3 sunDir = glm::length(sun.direction) > 1e-6f ? glm::normalize(sun.direction) : glm::vec3(0, -1, 0);
    pass.toSun = -sunDir;
    pass.sunColour = sun.colour * sun.intensity;
    const Ambient& amb = world.ambient();
    pass.ambientSky = amb.sky * amb.intensity;
    pass.ambientGround = amb.ground * amb.intensity;
    const Fog& fog = world.fog();
    pass.fogColour = fog.colour;
    pass.fogRange = {fog.start, 1.0f / std::max(fog.end - fog.start, 1e-3f)};
    pass.lightMatrix = lightMatrix;
    passFlags = (fog.enabled && quality.fog ? kFog : 0u) | (quality.specular ? kSpecular : 0u) | (shadowReady ? kShadows : 0u);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowReady ? shadowDepth : 0);
    glActiveTexture(GL_TEXTURE0);
    DrawLights& l = passLights;
    l.count = std::min<int>(int(q.lights.size()), glsl::kMaxLights);
    for (int i = 0; i < l.count; ++i) {
        const PointLight& p = q.lights[std::size_t(i)];
        l.position[i] = p.position;
        l.colour[i] = p.colour * p.intensity;
        l.range[i] = p.range;
        l.inverseRange[i] = 1.0f / std::max(p.range, 1e-4f);
    }
}

bool GLRenderer::Impl::inShadowBox(glm::vec3 centre, float radius) const {
    if (!(passFlags & kShadows)) return false;
    // Outside the sides or beyond the far end the lookup finds full sun; nearer than the near end
    // it still compares, so that plane is left out.
    for (int i : {0, 1, 2, 3, 5})
        if (glm::dot(glm::vec3(lightPlanes[std::size_t(i)]), centre) + lightPlanes[std::size_t(i)].w < -radius) return false;
    return true;
}

// The pass's lamps whose reach touches the sphere; a lamp further off adds nothing there.
void GLRenderer::Impl::selectLights(glm::vec3 centre, float radius, DrawLights& out) const {
    out.count = 0;
    for (int i = 0; i < passLights.count; ++i) {
        if (glm::length(passLights.position[i] - centre) >= passLights.range[i] + radius) continue;
        out.position[out.count] = passLights.position[i];
        out.colour[out.count] = passLights.colour[i];
        out.range[out.count] = passLights.range[i];
        out.inverseRange[out.count] = passLights.inverseRange[i];
        ++out.count;
    }
}

void GLRenderer::Impl::drawInstanced(const GpuMesh& mesh, GLsizeiptr matrixOffset, GLsizei count) {
    if (mesh.indexCount == 0 || count == 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(GLuint(4 + c));
        glVertexAttribPointer(GLuint(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(matrixOffset + GLsizeiptr(c) * GLsizeiptr(sizeof(glm::vec4))));
        glVertexAttribDivisor(GLuint(4 + c), 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++drawCalls;
    ++submissions;
    triangles += mesh.indexCount / 3 * count;
}

GLMeshPool::Range GLRenderer::Impl::appendStatic(const MeshData& data) {
    interleave(data, scratch);
    return staticPool->append(scratch.data(), scratch.size(), data.indices.data(), data.indices.size());
}

void GLRenderer::Impl::uploadStaticBatches(const std::vector<StaticBatch>& batches) {
    staticPool->clear();
    std::size_t vertices = 0, indices = 0;
    for (const StaticBatch& b : batches) {
        vertices += b.mesh.positions.size();
        indices += b.mesh.indices.size();
    }
    // Headroom for the coarser copies, which come later and are smaller.
    staticPool->reserve(vertices + vertices / 2, indices + indices / 2);
    staticMeshes.assign(batches.size(), {});
    staticLods.assign(batches.size(), {});
    staticLodMade.assign(batches.size(), {});
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const MeshData& data = batches[i].mesh;
        StaticMesh& m = staticMeshes[i];
        m.range = appendStatic(data);
        m.cutout = hasClearColour(data);
        m.flatUp = isFlatUp(data);
        m.top = data.positions.empty() ? 0.0f : data.positions[0].y;
        for (const glm::vec3& p : data.positions) m.top = std::max(m.top, p.y);
    }
}

void GLRenderer::Impl::syncStaticBatches(const RenderWorld& world) {
    if (staticVersion == world.staticVersion()) return;
    uploadStaticBatches(world.staticBatches());
    staticVersion = world.staticVersion();
}

void GLRenderer::Impl::drawStaticRun() {
    if (staticRun.empty()) return;
    drawCalls += staticRun.draws();
    triangles += staticRun.triangles();
    ++submissions;
    staticRun.draw(*staticPool);
}

const GLMeshPool::Range& GLRenderer::Impl::staticMeshFor(const std::vector<StaticBatch>& batches, std::uint32_t i,
                                                         float nearness) {
    // A corner moves by at most 0.87 cell: keep that within a pixel.
    const float allowed = nearness * pixelAngle / 0.87f;
    int level = -1;
    while (level + 1 < int(kLodCells.size()) && kLodCells[std::size_t(level + 1)] <= allowed) ++level;
    if (level < 0) return staticMeshes[i].range;
    const auto l = std::size_t(level);
    if (!staticLodMade[i][l]) {
        if (lodsMade >= kLodsPerFrame) return staticMeshes[i].range;
        ++lodsMade;
        staticLods[i][l] = appendStatic(clusteredCopy(batches[i].mesh, kLodCells[l]));
        staticLodMade[i][l] = true;
    }
    return staticLods[i][l];
}

void GLRenderer::Impl::drawStream(const MeshData& data, GLuint first, GLsizei count) {
    if (count == 0) return;
    glBindVertexArray(stream.vao);
    // Streamed geometry is already in world space: a constant identity model matrix.
    for (int c = 0; c < 4; ++c) {
        glDisableVertexAttribArray(GLuint(4 + c));
        glm::vec4 col(0.0f);
        col[c] = 1.0f;
        glVertexAttrib4fv(GLuint(4 + c), &col.x);
    }
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(std::uintptr_t(first) * 4));
    (void)data;
    ++drawCalls;
    ++submissions;
    triangles += count / 3;
}

void GLRenderer::Impl::drawSky(const RenderWorld& world, const Camera& cam, float aspect) {
    const SkyGradient& s = world.sky();
    Camera still = cam;
    still.position = glm::vec3(0.0f);
    const glm::mat4 inv = glm::inverse(projectionMatrix(still, aspect) * viewMatrix(still));
    // The full-screen triangle has no front: the previous frame's culling must not drop it.
    glDisable(GL_CULL_FACE);
    const float moon = s.placedBodies ? s.moonBrightness : 0.0f;
    const unsigned variant = (world.quality().skyGradient ? 1u : 0u) | (s.sunDiscSize < 1.0f ? 2u : 0u) |
                             (s.stars > 0.0f ? 4u : 0u) | (moon > 0.0f ? 8u : 0u);
    const GLuint sky = skyProgram(variant);
    if (!sky) return;
    glUseProgram(sky);
    glUniformMatrix4fv(glGetUniformLocation(sky, "uInverseViewProjection"), 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(glGetUniformLocation(sky, "uZenith"), 1, &s.zenith.x);
    glUniform3fv(glGetUniformLocation(sky, "uHorizon"), 1, &s.horizon.x);
    glUniform3fv(glGetUniformLocation(sky, "uGround"), 1, &s.ground.x);
    glUniform1f(glGetUniformLocation(sky, "uSharpness"), std::max(s.horizonSharpness, 0.01f));
    glm::vec3 sunDir = glm::length(world.sun().direction) > 1e-6f ? glm::normalize(world.sun().direction) : glm::vec3(0, -1, 0);
    if (s.placedBodies && glm::length(s.toSun) > 1e-6f) sunDir = -glm::normalize(s.toSun);
    glUniform3fv(glGetUniformLocation(sky, "uSunDirection"), 1, &sunDir.x);
    const glm::vec3 toMoon = glm::length(s.toMoon) > 1e-6f ? glm::normalize(s.toMoon) : glm::vec3(0.0f);
    glUniform3fv(glGetUniformLocation(sky, "uToMoon"), 1, &toMoon.x);
    glUniform1f(glGetUniformLocation(sky, "uMoon"), moon);
    glUniform1f(glGetUniformLocation(sky, "uStars"), s.stars);
    glUniform3fv(glGetUniformLocation(sky, "uSunDisc"), 1, &s.sunDiscColour.x);
    glUniform1f(glGetUniformLocation(sky, "uSunSize"), s.sunDiscSize);
    // Drawn after the opaque scene on the far plane: only the pixels nothing covers are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
    ++submissions;
    ++triangles;
    glDepthMask(GL_TRUE);
    currentScene = nullptr;
}

// All instance matrices of a camera.
void GLRenderer::Impl::uploadInstances(const RenderQueue& q) {
    if (q.matrices.empty()) return;
    const auto bytes = GLsizeiptr(q.matrices.size() * sizeof(glm::mat4));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max<GLsizeiptr>(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, q.matrices.data());
}

// Depth from the sun over the ground in front of the camera, for everything opaque the camera
// draws: truck, trailer, cars, buildings and the ground itself.
void GLRenderer::Impl::drawShadowMap(const RenderWorld& world, const Camera& cam, const RenderQueue& q) {
    shadowReady = false;
    const int size = world.quality().sunShadowMap;
    const Sun& sun = world.sun();
    if (size <= 0 || sun.intensity <= 0.01f || glm::length(sun.direction) < 1e-6f) return;
    const glm::vec3 dir = glm::normalize(sun.direction);
    if (dir.y > -0.05f) return;  // a sun at the horizon casts no useful shadow
    if (size != shadowSize) {
        if (!shadowDepth) glGenTextures(1, &shadowDepth);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Beside the map its border reads as the far end: nothing casts there.
        const float far[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFramebuffer) glGenFramebuffers(1, &shadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer);
        if (!complete) {
            Log::error("GL: the sun's shadow map cannot be drawn; shadows are off");
            shadowSize = -1;
            return;
        }
        shadowSize = size;
    }
    if (shadowSize != size) return;
    // A 70 m square centred ahead of the camera, snapped to whole texels so edges do not crawl.
    constexpr float kHalf = 35.0f, kDepth = 200.0f;
    glm::vec3 flatForward(cam.forward().x, 0.0f, cam.forward().z);
    flatForward = glm::length(flatForward) > 1e-4f ? glm::normalize(flatForward) : glm::vec3(0, 0, 1);
    glm::vec3 centre = cam.position + flatForward * (kHalf * 0.8f);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(centre - dir * (kDepth * 0.5f), centre, up);
    const float texel = 2.0f * kHalf / float(size);
    glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    const glm::vec2 snap = glm::vec2(std::floor(origin.x / texel) * texel - origin.x, std::floor(origin.y / texel) * texel - origin.y);
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snap, 0.0f)) * view;
    lightMatrix = glm::ortho(-kHalf, kHalf, -kHalf, kHalf, 0.0f, kDepth) * view;
    lightPlanes = frustumPlanes(lightMatrix);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // thin panels and open meshes cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(shadow);
    currentScene = nullptr;
    glUniformMatrix4fv(shadowLightMatrix, 1, GL_FALSE, &lightMatrix[0][0]);
    const int calls = drawCalls, tris = triangles;
    uploadInstances(q);
    const auto& batches = world.staticBatches();
    // The shadow pass comes first in a frame: after a rebuild it uploads the batches itself, so
    // the static casters are not missing for that frame.
    syncStaticBatches(world);
    // Only what lies in the box can cast into it. Level ground and roads facing up cast only onto
    // what lies beneath them, which no camera sees: most of the map's pixels spared.
    for (auto i : q.staticOpaque)
        if (!staticMeshes[i].flatUp && sphereInFrustum(lightPlanes, batches[i].bounds.centre, batches[i].bounds.radius))
            staticRun.add(staticMeshes[i].range);
    drawStaticRun();
    for (const auto& d : q.opaque)
        if (sphereInFrustum(lightPlanes, d.centre, d.radius))
            if (const GpuMesh* m = meshFor(world, d.mesh))
                drawInstanced(*m, GLsizeiptr(d.firstMatrix) * GLsizeiptr(sizeof(glm::mat4)), GLsizei(d.count));
    shadowDrawCalls += drawCalls - calls;
    drawCalls = calls;
    triangles = tris;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer);
    shadowReady = true;
}

void GLRenderer::Impl::drawCamera(const RenderWorld& world, const Camera& cam, const RenderQueue& q, glm::ivec4 vp) {
    glViewport(vp.x, vp.y, vp.z, vp.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glDepthMask(GL_TRUE);
    if (cam.clear == CameraClear::Colour || (cam.clear == CameraClear::Sky && !q.drawSky)) {
        const glm::vec4 c = cam.clear == CameraClear::Colour ? cam.clearColour : glm::vec4(world.fog().colour, 1.0f);
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    uploadInstances(q);

    beginPass(world, q);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // our meshes wind clockwise as seen from the front
    glCullFace(GL_BACK);

    const auto& batches = world.staticBatches();
    syncStaticBatches(world);
    pixelAngle = 2.0f / (std::max(q.projection[1][1], 1e-4f) * float(std::max(vp.w, 1)));
    DrawLights lights;
    // Consecutive batches that bind the same program and uniforms go as one draw call.
    struct RunKey {
        const Material* material = nullptr;
        bool cutout = false, shadowed = false, bound = false;
        DrawLights lights;
    } run;
    const auto sameLights = [](const DrawLights& a, const DrawLights& b) {
        if (a.count != b.count) return false;
        for (int k = 0; k < a.count; ++k)
            if (a.position[k] != b.position[k] || a.colour[k] != b.colour[k] || a.inverseRange[k] != b.inverseRange[k])
                return false;
        return true;
    };
    const auto endRun = [&] {
        drawStaticRun();
        run.bound = false;
    };
    const auto drawStatic = [&](std::uint32_t i) {
        const StaticBatch& b = batches[i];
        selectLights(b.bounds.centre, b.bounds.radius, lights);
        const Material* material = world.material(b.material);
        const bool shadowed = inShadowBox(b.bounds.centre, b.bounds.radius);
        if (!run.bound || material != run.material || staticMeshes[i].cutout != run.cutout || shadowed != run.shadowed ||
            !sameLights(lights, run.lights)) {
            endRun();
            run.bound = bindMaterial(world, material, -1, staticMeshes[i].cutout, &lights, shadowed);
            run.material = material;
            run.cutout = staticMeshes[i].cutout;
            run.shadowed = shadowed;
            run.lights = lights;
        }
        if (run.bound) staticRun.add(staticMeshFor(batches, i, glm::length(b.bounds.centre - q.eye) - b.bounds.radius));
    };
    const auto drawGroup = [&](const InstancedDraw& d) {
        endRun();
        const GpuMesh* m = meshFor(world, d.mesh);
        if (!m) return;
        selectLights(d.centre, d.radius, lights);
        if (bindMaterial(world, world.material(d.material), -1, m->cutout, &lights, inShadowBox(d.centre, d.radius)))
            drawInstanced(*m, GLsizeiptr(d.firstMatrix) * GLsizeiptr(sizeof(glm::mat4)), GLsizei(d.count));
    };
    // Opaque front to back, so the depth test spares the shading of what lies behind.
    opaqueOrder.clear();
    const auto nearness = [&](glm::vec3 c, float r) { return std::max(glm::length(c - q.eye) - r, 0.0f); };
    // Level ground below the eye hides nothing that stands on it, but everything standing on it
    // hides ground: it goes last, the highest first (the road before the grass beneath it).
    // What lies outside the shadow map's box goes before what reads the map: the driver's threads
    // finish the map while this one sets up the far scenery, instead of this one waiting for them.
    // Far things hide little of what is near, so the depth test loses little by it; for the same reason
    // far scenery goes material by material, so that its batches join into few draw calls.
    for (std::uint32_t i : q.staticOpaque) {
        const StaticMesh& m = staticMeshes[i];
        const bool shadowed = inShadowBox(batches[i].bounds.centre, batches[i].bounds.radius);
        if (m.flatUp && m.top < q.eye.y) opaqueOrder.push_back({shadowed, true, q.eye.y - m.top, true, 0, i});
        else
            opaqueOrder.push_back({shadowed, false, nearness(batches[i].bounds.centre, batches[i].bounds.radius), true,
                                   shadowed ? 0 : batches[i].material.index + 1, i});
    }
    for (std::uint32_t i = 0; i < q.opaque.size(); ++i)
        opaqueOrder.push_back({inShadowBox(q.opaque[i].centre, q.opaque[i].radius), false,
                               nearness(q.opaque[i].centre, q.opaque[i].radius), false, 0, i});
    std::stable_sort(opaqueOrder.begin(), opaqueOrder.end(), [](const OpaqueDraw& a, const OpaqueDraw& b) {
        if (a.shadowed != b.shadowed) return b.shadowed;
        if (a.underfoot != b.underfoot) return b.underfoot;
        return a.material != b.material ? a.material < b.material : a.distance < b.distance;
    });
    for (const OpaqueDraw& d : opaqueOrder) {
        if (d.isStatic) drawStatic(d.index);
        else drawGroup(q.opaque[d.index]);
    }
    endRun();
    if (q.drawSky) drawSky(world, cam, float(vp.z) / float(vp.w));
    for (auto i : q.staticBlended) drawStatic(i);
    for (const auto& d : q.blended) drawGroup(d);
    endRun();

    // Streamed, blended geometry: lines, world quads, then particles.
    const auto upload = [&](const MeshData& data) {
        interleave(data, scratch);
        glBindVertexArray(stream.vao);
        glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch.size() * sizeof(Vertex)), scratch.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * 4), data.indices.data(), GL_STREAM_DRAW);
    };
    Material streamed(ShaderKind::Unlit);
    streamed.blend = BlendMode::Alpha;
    streamed.doubleSided = true;
    if (!q.lines.empty() && bindMaterial(world, &streamed)) {
        upload(q.lines);
        drawStream(q.lines, 0, GLsizei(q.lines.indices.size()));
    }
    if (!q.worldQuadRanges.empty()) {
        upload(q.worldQuads);
        for (const QuadRange& r : q.worldQuadRanges) {
            streamed.texture = r.texture;
            if (bindMaterial(world, &streamed)) drawStream(q.worldQuads, r.firstIndex, GLsizei(r.indexCount));
        }
        streamed.texture = {};
    }
    for (const MeshData* p : {&q.particlesAlpha, &q.particlesAdditive}) {
        if (p->empty()) continue;
        streamed.blend = p == &q.particlesAdditive ? BlendMode::Additive : BlendMode::Alpha;
        if (!bindMaterial(world, &streamed, 3)) continue;
        upload(*p);
        drawStream(*p, 0, GLsizei(p->indices.size()));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void GLRenderer::Impl::drawScreen(const RenderWorld& world, const ScreenGeometry& g, glm::ivec2 px) {
    if (g.ranges.empty()) return;
    glViewport(0, 0, px.x, px.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    currentScene = nullptr;
    for (std::size_t i = 0; i < 2; ++i) {
        glUseProgram(i == 0 ? screenPlain : screen);
        glUniform2f(screenSize[i], float(px.x), float(px.y));
    }
    GLuint bound = screen;
    glBindVertexArray(screenVao);
    if (g.vertices != screenVertices || g.indices != screenIndices) {
        screenVertices = g.vertices;
        screenIndices = g.indices;
        glBindBuffer(GL_ARRAY_BUFFER, screenVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices.size() * sizeof(ScreenVertex)), g.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.indices.size() * 4), g.indices.data(), GL_STREAM_DRAW);
    }
    glActiveTexture(GL_TEXTURE0);
    for (const QuadRange& r : g.ranges) {
        const GLuint texture = textureFor(world, r.texture);
        // Plain panels need no texture lookup.
        const GLuint program = texture == white ? screenPlain : screen;
        if (program != bound) glUseProgram(bound = program);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawElements(GL_TRIANGLES, GLsizei(r.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::uintptr_t(r.firstIndex) * 4));
        ++drawCalls;
        ++submissions;
        triangles += int(r.indexCount / 3);
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

std::unique_ptr<GLRenderer> GLRenderer::create() {
    std::unique_ptr<GLRenderer> r(new GLRenderer());
    r->impl_ = std::make_unique<Impl>();
    if (!r->impl_->init()) return nullptr;
    return r;
}

GLRenderer::~GLRenderer() = default;

void GLRenderer::renderFrame(const RenderWorld& world, const ScreenBatch* screenBatch, glm::ivec2 px) {
    Impl& g = *impl_;
    g.drawCalls = 0;
    g.submissions = 0;
    g.triangles = 0;
    g.lodsMade = 0;
    stats_ = {};
    g.sweep(world);
    g.lastSize = px;
    glBindFramebuffer(GL_FRAMEBUFFER, g.windowFramebuffer);
    const auto cameras = world.camerasInDrawOrder();
    if (cameras.empty()) {
        // Nothing looks at the world: show the fog colour rather than last frame's garbage.
        glViewport(0, 0, px.x, px.y);
        const glm::vec3 c = world.fog().colour;
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    g.shadowReady = false;
    g.shadowDrawCalls = 0;
    bool shadowDrawn = false;
    // Cameras that draw into textures go first, so the window's cameras see this frame's pictures.
    for (const bool toTexture : {true, false}) {
        for (CameraHandle h : cameras) {
            const Camera& cam = *world.camera(h);
            if (bool(cam.targetTexture) != toTexture) continue;
            glm::ivec2 size;
            if (!cameraTargetSize(world, cam, px, size)) continue;
            if (toTexture && !g.bindTarget(world, cam.targetTexture)) continue;
            const glm::ivec4 vp = viewportPixels(cam, size);
            buildRenderQueue(world, cam, float(vp.z) / float(vp.w), queue_);
            // Mirrors draw without the sun's shadows; the window's first camera makes the map.
            if (toTexture) g.shadowReady = false;
            else if (!shadowDrawn) {
                g.drawShadowMap(world, cam, queue_);
                shadowDrawn = true;
            }
            g.drawCamera(world, cam, queue_, vp);
            if (toTexture) glBindFramebuffer(GL_FRAMEBUFFER, g.windowFramebuffer);
            stats_.culledObjects += int(queue_.culled);
            ++stats_.cameras;
        }
    }
    if (screenBatch) {
        buildScreenGeometry(*screenBatch, px, screenGeometry_);
        g.drawScreen(world, screenGeometry_, px);
    }
    glBindVertexArray(0);
    stats_.drawCalls = g.drawCalls;
    stats_.shadowDrawCalls = g.shadowDrawCalls;
    stats_.submissions = g.submissions;
    stats_.triangles = g.triangles;
}

void GLRenderer::setWindowFramebuffer(unsigned framebuffer) { impl_->windowFramebuffer = framebuffer; }

bool GLRenderer::readPixels(Image& out) {
    const glm::ivec2 px = impl_->lastSize;
    if (px.x <= 0 || px.y <= 0) return false;
    out = Image(px.x, px.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->windowFramebuffer);
    glReadBuffer(impl_->windowFramebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    std::vector<std::uint8_t> raw(out.rgba.size());
    glReadPixels(0, 0, px.x, px.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const std::size_t row = std::size_t(px.x) * 4;
    for (int y = 0; y < px.y; ++y)
        std::memcpy(&out.rgba[std::size_t(y) * row], &raw[std::size_t(px.y - 1 - y) * row], row);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window is opaque
    return true;
}

}  // namespace engine
