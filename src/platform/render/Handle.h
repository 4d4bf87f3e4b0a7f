/*
 * Gives each kind of render object its own handle type by pairing the Handle template with a
 * distinct tag, so the compiler sees a mesh handle and a texture handle as different types.
 */
#pragma once

#include "platform/core/HandlePool.h"

namespace engine {

struct MeshTag;
struct MaterialTag;
struct TextureTag;
struct InstanceTag;
struct CameraTag;
struct LineTag;
struct EmitterTag;
struct PointLightTag;
struct WorldQuadTag;

using MeshHandle = Handle<MeshTag>;
using MaterialHandle = Handle<MaterialTag>;
using TextureHandle = Handle<TextureTag>;
using InstanceHandle = Handle<InstanceTag>;
using CameraHandle = Handle<CameraTag>;
using LineHandle = Handle<LineTag>;
using EmitterHandle = Handle<EmitterTag>;
using PointLightHandle = Handle<PointLightTag>;
using WorldQuadHandle = Handle<WorldQuadTag>;

}  // namespace engine
