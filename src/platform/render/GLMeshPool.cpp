/*
 * Packs meshes into one growing vertex buffer and one index buffer and draws gathered ranges of
 * them with a single call. append makes room through reserve and grow, writes behind what is
 * stored and returns a Range of offsets, which GLRangeRun collects until draw. Those offsets stay
 * valid when grow replaces the buffers, but after clear later appends overwrite the data they
 * name.
 */
#include "platform/render/GLMeshPool.h"

#include <algorithm>

namespace engine {

GLMeshPool::GLMeshPool(Layout layout, std::size_t vertexBytes) : layout_(layout), vertexBytes_(vertexBytes) {
    glGenVertexArrays(1, &vao_);
}

GLMeshPool::~GLMeshPool() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

void GLMeshPool::clear() {
    vertexCount_ = 0;
    indexCount_ = 0;
}

void GLMeshPool::reserve(std::size_t vertices, std::size_t indices) {
    // If either buffer is short, both are replaced. With 90 of 100 vertices used, 20 more give
    // max(110, 200) = 200; a pool without buffers gets exactly what is asked.
    if (vertexCount_ + vertices <= vertexCapacity_ && indexCount_ + indices <= indexCapacity_) return;
    // Doubling keeps the copies of a pool that fills a little per frame rare.
    grow(std::max(vertexCount_ + vertices, vertexCapacity_ * 2), std::max(indexCount_ + indices, indexCapacity_ * 2));
}

void GLMeshPool::grow(std::size_t vertexCapacity, std::size_t indexCapacity) {
    GLuint vbo = 0, ibo = 0;
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The copy targets, so that no vertex array's element binding changes on the way.
    glBindBuffer(GL_COPY_WRITE_BUFFER, vbo);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(vertexCapacity * vertexBytes_), nullptr, GL_STATIC_DRAW);
    if (vertexCount_) {
        glBindBuffer(GL_COPY_READ_BUFFER, vbo_);
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, GLsizeiptr(vertexCount_ * vertexBytes_));
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, ibo);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(indexCapacity * sizeof(std::uint32_t)), nullptr, GL_STATIC_DRAW);
    if (indexCount_) {
        glBindBuffer(GL_COPY_READ_BUFFER, ibo_);
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, GLsizeiptr(indexCount_ * sizeof(std::uint32_t)));
    }
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    vbo_ = vbo;
    ibo_ = ibo;
    vertexCapacity_ = vertexCapacity;
    indexCapacity_ = indexCapacity;
    glBindVertexArray(vao_);
    // The attribute pointers and the element binding are kept in the vertex array and still refer
    // to the old buffers, so both are set again. vao_ itself never changes, so its users need not
    // fetch it anew.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    layout_();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
}

GLMeshPool::Range GLMeshPool::append(const void* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                                     std::size_t indexCount) {
    reserve(vertexCount, indexCount);
    // Taken after reserve and before the counts advance. Behind 100 vertices and 300 indices the
    // range gets baseVertex 100 and indexOffset 1200; the mesh's indices stay relative to its own
    // first vertex.
    Range r{GLint(vertexCount_), GLsizei(indexCount), indexCount_ * sizeof(std::uint32_t)};
    if (vertexCount) {
        glBindBuffer(GL_COPY_WRITE_BUFFER, vbo_);
        glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(vertexCount_ * vertexBytes_), GLsizeiptr(vertexCount * vertexBytes_),
                        vertices);
    }
    if (indexCount) {
        glBindBuffer(GL_COPY_WRITE_BUFFER, ibo_);
        glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(r.indexOffset), GLsizeiptr(indexCount * sizeof(std::uint32_t)), indices);
    }
    vertexCount_ += vertexCount;
    indexCount_ += indexCount;
    return r;
}

void GLRangeRun::add(const GLMeshPool::Range& r) {
    if (r.indexCount == 0) return;
    counts_.push_back(r.indexCount);
    offsets_.push_back(reinterpret_cast<const void*>(r.indexOffset));
    baseVertices_.push_back(r.baseVertex);
    triangles_ += r.indexCount / 3;
}

void GLRangeRun::draw(const GLMeshPool& pool) {
    if (!counts_.empty()) {
        // The buffers are reached through the vertex array only now, so the pool may have grown
        // since add; a clear in between would leave the gathered ranges stale.
        glBindVertexArray(pool.vertexArray());
        glMultiDrawElementsBaseVertex(GL_TRIANGLES, counts_.data(), GL_UNSIGNED_INT, offsets_.data(), GLsizei(counts_.size()),
                                      baseVertices_.data());
    }
    counts_.clear();
    offsets_.clear();
    baseVertices_.clear();
    triangles_ = 0;
}

}  // namespace engine
