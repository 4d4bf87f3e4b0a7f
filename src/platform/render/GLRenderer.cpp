#include "platform/render/GLRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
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
};

struct GpuTexture {
    std::uint32_t generation = 0, version = 0;
    GLuint id = 0;
    GLuint framebuffer = 0, depth = 0;  // render textures only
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

}  // namespace

struct GLRenderer::Impl {
    GLuint scene = 0, sky = 0, screen = 0, shadow = 0;
    // The sun's shadow map: a depth texture drawn from the sun before the window's camera.
    GLuint shadowFramebuffer = 0, shadowDepth = 0;
    int shadowSize = 0;
    bool shadowReady = false;
    glm::mat4 lightMatrix{1.0f};
    GLuint skyVao = 0;
    GLuint instanceBuffer = 0;
    GLsizeiptr instanceCapacity = 0;
    GpuMesh stream;  // lines, particles and world quads, refilled per draw
    GLsizeiptr streamVboCapacity = 0, streamIboCapacity = 0;
    GLuint screenVao = 0, screenVbo = 0, screenIbo = 0;
    GLuint white = 0;
    std::vector<GpuMesh> meshes;
    std::vector<GpuTexture> textures;
    std::vector<GpuMesh> staticMeshes;
    std::uint32_t staticVersion = 0;
    std::vector<Vertex> scratch;
    glm::ivec2 lastSize{0};
    int triangles = 0, drawCalls = 0, shadowDrawCalls = 0;

    // Uniform locations of the scene program.
    struct {
        GLint viewProjection, textureScale, texture, kind, colour, emission, wetness, gloss, specular, eye, sunDirection,
            sunColour, ambientSky, ambientGround, fogOn, fogColour, fogRange, lightCount, lightPosition, lightColour,
            lightRange, lightMatrix, shadowMap, shadowOn;
    } u{};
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
    void bindMaterial(const RenderWorld& world, const Material* m);
    void setFrameUniforms(const RenderWorld& world, const RenderQueue& q);
    void drawInstanced(const GpuMesh& mesh, GLsizeiptr matrixOffset, GLsizei count);
    void drawStream(const MeshData& data, GLuint first, GLsizei count);
    void drawSky(const RenderWorld& world, const Camera& cam, float aspect);
    void drawCamera(const RenderWorld& world, const Camera& cam, const RenderQueue& q, glm::ivec4 vp);
    GLsizeiptr uploadInstances(const RenderQueue& q);
    void drawShadowMap(const RenderWorld& world, const Camera& cam, const RenderQueue& q);
    void drawScreen(const RenderWorld& world, const ScreenGeometry& g, glm::ivec2 px);
};

bool GLRenderer::Impl::init() {
    scene = link(glsl::kSceneVertex, glsl::kSceneFragment, "scene");
    sky = link(glsl::kSkyVertex, glsl::kSkyFragment, "sky");
    screen = link(glsl::kScreenVertex, glsl::kScreenFragment, "screen");
    shadow = link(glsl::kShadowVertex, glsl::kShadowFragment, "shadow");
    if (!scene || !sky || !screen || !shadow) return false;
    shadowLightMatrix = glGetUniformLocation(shadow, "uLightMatrix");
#define LOC(name, str) u.name = glGetUniformLocation(scene, str)
    LOC(viewProjection, "uViewProjection"); LOC(textureScale, "uTextureScale"); LOC(texture, "uTexture");
    LOC(kind, "uKind"); LOC(colour, "uColour"); LOC(emission, "uEmission"); LOC(wetness, "uWetness");
    LOC(gloss, "uGloss"); LOC(specular, "uSpecular"); LOC(eye, "uEye"); LOC(sunDirection, "uSunDirection");
    LOC(sunColour, "uSunColour"); LOC(ambientSky, "uAmbientSky"); LOC(ambientGround, "uAmbientGround");
    LOC(fogOn, "uFogOn"); LOC(fogColour, "uFogColour"); LOC(fogRange, "uFogRange"); LOC(lightCount, "uLightCount");
    LOC(lightPosition, "uLightPosition"); LOC(lightColour, "uLightColour"); LOC(lightRange, "uLightRange");
    LOC(lightMatrix, "uLightMatrix"); LOC(shadowMap, "uShadowMap"); LOC(shadowOn, "uShadowOn");
#undef LOC
    glGenVertexArrays(1, &skyVao);
    glGenBuffers(1, &instanceBuffer);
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
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ScreenVertex, clip)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, screenIbo);
    glBindVertexArray(0);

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
    for (auto& m : staticMeshes) release(m);
    for (auto& t : textures) release(t);
    release(stream);
    if (screenVao) glDeleteVertexArrays(1, &screenVao);
    if (screenVbo) glDeleteBuffers(1, &screenVbo);
    if (screenIbo) glDeleteBuffers(1, &screenIbo);
    if (skyVao) glDeleteVertexArrays(1, &skyVao);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (white) glDeleteTextures(1, &white);
    if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
    if (shadowDepth) glDeleteTextures(1, &shadowDepth);
    for (GLuint p : {scene, sky, screen, shadow})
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
            gpu.generation = h.generation;
            gpu.version = t->version;
            return gpu.id;
        }
        // GL's first row is the bottom one; uv (0, 0) must sample the image's bottom left.
        const Image& img = t->image;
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
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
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

void GLRenderer::Impl::bindMaterial(const RenderWorld& world, const Material* m) {
    static const Material fallback(ShaderKind::Lit);
    if (!m) m = &fallback;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureFor(world, m->texture));
    glUniform1i(u.kind, m->kind == ShaderKind::Lit ? 0 : m->kind == ShaderKind::Unlit ? 1 : 2);
    glUniform4fv(u.colour, 1, &m->colour.x);
    const glm::vec3 emission = m->emissionColour * m->emission;
    glUniform3fv(u.emission, 1, &emission.x);
    glUniform1f(u.wetness, m->wetness);
    glUniform1f(u.gloss, m->glossiness);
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
}

void GLRenderer::Impl::setFrameUniforms(const RenderWorld& world, const RenderQueue& q) {
    const QualitySettings& quality = world.quality();
    glUseProgram(scene);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &q.viewProjection[0][0]);
    glUniform1i(u.texture, 0);
    glUniform3fv(u.eye, 1, &q.eye.x);
    const Sun& sun = world.sun();
    const glm::vec3 sunDir = glm::length(sun.direction) > 1e-6f ? glm::normalize(sun.direction) : glm::vec3(0, -1, 0);
    const glm::vec3 sunColour = sun.colour * sun.intensity;
    glUniform3fv(u.sunDirection, 1, &sunDir.x);
    glUniform3fv(u.sunColour, 1, &sunColour.x);
    const Ambient& amb = world.ambient();
    const glm::vec3 ambSky = amb.sky * amb.intensity, ambGround = amb.ground * amb.intensity;
    glUniform3fv(u.ambientSky, 1, &ambSky.x);
    glUniform3fv(u.ambientGround, 1, &ambGround.x);
    const Fog& fog = world.fog();
    glUniform1i(u.fogOn, fog.enabled && quality.fog);
    glUniform3fv(u.fogColour, 1, &fog.colour.x);
    glUniform2f(u.fogRange, fog.start, fog.end);
    glUniform1i(u.specular, quality.specular);
    glUniform1i(u.shadowMap, 1);
    glUniform1i(u.shadowOn, shadowReady);
    glUniformMatrix4fv(u.lightMatrix, 1, GL_FALSE, &lightMatrix[0][0]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowReady ? shadowDepth : 0);
    glActiveTexture(GL_TEXTURE0);
    glm::vec3 pos[glsl::kMaxLights], col[glsl::kMaxLights];
    float range[glsl::kMaxLights];
    const int n = std::min<int>(int(q.lights.size()), glsl::kMaxLights);
    for (int i = 0; i < n; ++i) {
        pos[i] = q.lights[std::size_t(i)].position;
        col[i] = q.lights[std::size_t(i)].colour * q.lights[std::size_t(i)].intensity;
        range[i] = q.lights[std::size_t(i)].range;
    }
    glUniform1i(u.lightCount, n);
    if (n > 0) {
        glUniform3fv(u.lightPosition, n, &pos[0].x);
        glUniform3fv(u.lightColour, n, &col[0].x);
        glUniform1fv(u.lightRange, n, range);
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
    triangles += mesh.indexCount / 3 * count;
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
    triangles += count / 3;
}

void GLRenderer::Impl::drawSky(const RenderWorld& world, const Camera& cam, float aspect) {
    const SkyGradient& s = world.sky();
    Camera still = cam;
    still.position = glm::vec3(0.0f);
    const glm::mat4 inv = glm::inverse(projectionMatrix(still, aspect) * viewMatrix(still));
    // The full-screen triangle has no front: the previous frame's culling must not drop it.
    glDisable(GL_CULL_FACE);
    glUseProgram(sky);
    glUniformMatrix4fv(glGetUniformLocation(sky, "uInverseViewProjection"), 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(glGetUniformLocation(sky, "uZenith"), 1, &s.zenith.x);
    glUniform3fv(glGetUniformLocation(sky, "uHorizon"), 1, &s.horizon.x);
    glUniform3fv(glGetUniformLocation(sky, "uGround"), 1, &s.ground.x);
    glUniform1f(glGetUniformLocation(sky, "uSharpness"), std::max(s.horizonSharpness, 0.01f));
    glm::vec3 sunDir = glm::length(world.sun().direction) > 1e-6f ? glm::normalize(world.sun().direction) : glm::vec3(0, -1, 0);
    if (s.placedBodies && glm::length(s.toSun) > 1e-6f) sunDir = -glm::normalize(s.toSun);
    glUniform3fv(glGetUniformLocation(sky, "uSunDirection"), 1, &sunDir.x);
    glUniform3fv(glGetUniformLocation(sky, "uToMoon"), 1, &s.toMoon.x);
    glUniform1f(glGetUniformLocation(sky, "uMoon"), s.placedBodies ? s.moonBrightness : 0.0f);
    glUniform1f(glGetUniformLocation(sky, "uStars"), s.stars);
    glUniform3fv(glGetUniformLocation(sky, "uSunDisc"), 1, &s.sunDiscColour.x);
    glUniform1f(glGetUniformLocation(sky, "uSunSize"), s.sunDiscSize);
    glUniform1i(glGetUniformLocation(sky, "uGradient"), world.quality().skyGradient);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
    ++triangles;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// All instance matrices of a camera, with an identity at the end for the static batches; returns
// where that identity is.
GLsizeiptr GLRenderer::Impl::uploadInstances(const RenderQueue& q) {
    const GLsizeiptr bytes = GLsizeiptr((q.matrices.size() + 1) * sizeof(glm::mat4));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (bytes > instanceCapacity) {
        instanceCapacity = std::max<GLsizeiptr>(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
    }
    const glm::mat4 identity(1.0f);
    if (!q.matrices.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes - GLsizeiptr(sizeof(glm::mat4)), q.matrices.data());
    glBufferSubData(GL_ARRAY_BUFFER, bytes - GLsizeiptr(sizeof(glm::mat4)), sizeof(glm::mat4), &identity);
    return bytes - GLsizeiptr(sizeof(glm::mat4));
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
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFramebuffer) glGenFramebuffers(1, &shadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
    glUniformMatrix4fv(shadowLightMatrix, 1, GL_FALSE, &lightMatrix[0][0]);
    const int calls = drawCalls, tris = triangles;
    const GLsizeiptr identityOffset = uploadInstances(q);
    const auto& batches = world.staticBatches();
    if (staticVersion == world.staticVersion())
        for (auto i : q.staticOpaque) drawInstanced(staticMeshes[i], identityOffset, 1);
    for (const auto& d : q.opaque)
        if (const GpuMesh* m = meshFor(world, d.mesh))
            drawInstanced(*m, GLsizeiptr(d.firstMatrix) * GLsizeiptr(sizeof(glm::mat4)), GLsizei(d.count));
    (void)batches;
    shadowDrawCalls += drawCalls - calls;
    drawCalls = calls;
    triangles = tris;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
    if (q.drawSky) drawSky(world, cam, float(vp.z) / float(vp.w));

    const GLsizeiptr identityOffset = uploadInstances(q);

    setFrameUniforms(world, q);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // our meshes wind clockwise as seen from the front
    glCullFace(GL_BACK);

    const auto& batches = world.staticBatches();
    if (staticVersion != world.staticVersion()) {
        for (auto& m : staticMeshes) release(m);
        staticMeshes.assign(batches.size(), {});
        for (std::size_t i = 0; i < batches.size(); ++i) uploadMesh(staticMeshes[i], batches[i].mesh);
        staticVersion = world.staticVersion();
    }
    const auto drawStatic = [&](std::uint32_t i) {
        bindMaterial(world, world.material(batches[i].material));
        drawInstanced(staticMeshes[i], identityOffset, 1);
    };
    const auto drawGroup = [&](const InstancedDraw& d) {
        const GpuMesh* m = meshFor(world, d.mesh);
        if (!m) return;
        bindMaterial(world, world.material(d.material));
        drawInstanced(*m, GLsizeiptr(d.firstMatrix) * GLsizeiptr(sizeof(glm::mat4)), GLsizei(d.count));
    };
    for (auto i : q.staticOpaque) drawStatic(i);
    for (const auto& d : q.opaque) drawGroup(d);
    for (auto i : q.staticBlended) drawStatic(i);
    for (const auto& d : q.blended) drawGroup(d);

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
    if (!q.lines.empty()) {
        bindMaterial(world, &streamed);
        upload(q.lines);
        drawStream(q.lines, 0, GLsizei(q.lines.indices.size()));
    }
    if (!q.worldQuadRanges.empty()) {
        upload(q.worldQuads);
        for (const QuadRange& r : q.worldQuadRanges) {
            streamed.texture = r.texture;
            bindMaterial(world, &streamed);
            drawStream(q.worldQuads, r.firstIndex, GLsizei(r.indexCount));
        }
        streamed.texture = {};
    }
    for (const MeshData* p : {&q.particlesAlpha, &q.particlesAdditive}) {
        if (p->empty()) continue;
        streamed.blend = p == &q.particlesAdditive ? BlendMode::Additive : BlendMode::Alpha;
        bindMaterial(world, &streamed);
        glUniform1i(u.kind, 3);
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
    glUseProgram(screen);
    glUniform2f(glGetUniformLocation(screen, "uScreen"), float(px.x), float(px.y));
    glUniform1i(glGetUniformLocation(screen, "uTexture"), 0);
    glBindVertexArray(screenVao);
    glBindBuffer(GL_ARRAY_BUFFER, screenVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.vertices.size() * sizeof(ScreenVertex)), g.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(g.indices.size() * 4), g.indices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const QuadRange& r : g.ranges) {
        glBindTexture(GL_TEXTURE_2D, textureFor(world, r.texture));
        glDrawElements(GL_TRIANGLES, GLsizei(r.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::uintptr_t(r.firstIndex) * 4));
        ++drawCalls;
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
    g.triangles = 0;
    stats_ = {};
    g.sweep(world);
    g.lastSize = px;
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
            if (toTexture) glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
    stats_.triangles = g.triangles;
}

bool GLRenderer::readPixels(Image& out) {
    const glm::ivec2 px = impl_->lastSize;
    if (px.x <= 0 || px.y <= 0) return false;
    out = Image(px.x, px.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    std::vector<std::uint8_t> raw(out.rgba.size());
    glReadPixels(0, 0, px.x, px.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const std::size_t row = std::size_t(px.x) * 4;
    for (int y = 0; y < px.y; ++y)
        std::memcpy(&out.rgba[std::size_t(y) * row], &raw[std::size_t(px.y - 1 - y) * row], row);
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window is opaque
    return true;
}

}  // namespace engine
