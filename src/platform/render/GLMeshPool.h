#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Many meshes in one vertex buffer and one index buffer behind one vertex array, so that a run of
// them is drawn by one call, without switching buffers (and revalidating the driver's vertex
// state) between them. Needs a current context for its whole life.
class GLMeshPool {
public:
    // Sets the vertex attributes for the buffer bound to GL_ARRAY_BUFFER.
    using Layout = void (*)();
    struct Range {
        GLint baseVertex = 0;
        GLsizei indexCount = 0;
        std::size_t indexOffset = 0;  // in bytes
    };

    GLMeshPool(Layout layout, std::size_t vertexBytes);
    ~GLMeshPool();
    GLMeshPool(const GLMeshPool&) = delete;
    GLMeshPool& operator=(const GLMeshPool&) = delete;

    GLuint vertexArray() const { return vao_; }
    // Forgets every range; the buffers stay for the next fill.
    void clear();
    // Room for at least this many more vertices and indices without growing again.
    void reserve(std::size_t vertices, std::size_t indices);
    Range append(const void* vertices, std::size_t vertexCount, const std::uint32_t* indices, std::size_t indexCount);

private:
    void grow(std::size_t vertexCapacity, std::size_t indexCapacity);

    Layout layout_;
    std::size_t vertexBytes_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::size_t vertexCount_ = 0, indexCount_ = 0;
    std::size_t vertexCapacity_ = 0, indexCapacity_ = 0;
};

// Ranges of one pool gathered for a single glMultiDrawElementsBaseVertex.
class GLRangeRun {
public:
    void add(const GLMeshPool::Range& r);
    bool empty() const { return counts_.empty(); }
    int draws() const { return int(counts_.size()); }
    int triangles() const { return triangles_; }
    // Draws the gathered ranges from the pool's vertex array (left bound) and forgets them.
    void draw(const GLMeshPool& pool);

private:
    std::vector<GLsizei> counts_;
    std::vector<const void*> offsets_;
    std::vector<GLint> baseVertices_;
    int triangles_ = 0;
};

}  // namespace engine
