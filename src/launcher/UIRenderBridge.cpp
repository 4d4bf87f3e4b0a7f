/*
 * Carries the UI's finished quads over to the renderer once a frame. render() first refreshes the
 * glyph texture, then refills the screen batch with the flat layers, and last sends the
 * world-space layers to quad sets that live on from frame to frame. The glyph texture is made once
 * and rewritten in place, so the id given to the text engine stays the same while the glyphs
 * change.
 */
#include "launcher/UIRenderBridge.h"

#include <cstdint>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/FontTextLayout.h"
#include "platform/ui/UISystem.h"

namespace launcher {

UIRenderBridge::UIRenderBridge(engine::Engine& engine, engine::UISystem& ui, engine::RenderSystem& render)
    : engine_(engine), ui_(ui), render_(render) {
    // A single transparent white pixel stands in, so that the text engine can be given an id
    // before there are any glyphs.
    atlas_ = render_.world().createTexture(engine::Image(1, 1, {255, 255, 255, 0}), engine::TextureFilter::Linear,
                                           engine::TextureWrap::Clamp, false);
    atlasId_ = render_.uiTextureId(atlas_);
    engine_.addSystem(this, 90);
}

UIRenderBridge::~UIRenderBridge() {
    // The engine holds a plain pointer to this object, so it is withdrawn first. Both the engine
    // and the render system are used here and must outlive the bridge.
    engine_.removeSystem(this);
    for (engine::WorldQuadHandle h : worldSets_) render_.world().destroyWorldQuads(h);
}

void UIRenderBridge::uploadAtlas() {
    if (!fonts_) return;
    const engine::GlyphAtlas& atlas = fonts_->atlas();
    // Uploads only when the pixels have changed. The remembered version starts at 0, so an atlas
    // still at version 0 leaves the placeholder in place.
    if (atlas.pixelVersion() == atlasVersion_) return;
    atlasVersion_ = atlas.pixelVersion();
    // Glyph uvs count rows from the atlas top, the renderer's from the picture's bottom: store the
    // rows upside down so both meet.
    const int w = atlas.width();
    const int h = atlas.height();
    engine::Image image(w, h);
    // The whole atlas goes up each time a glyph is added: a row at a time, no test per pixel.
    const auto& px = atlas.pixels();
    const bool rgba = atlas.format() == engine::AtlasFormat::Rgba8;
    const std::size_t row = static_cast<std::size_t>(w);
    for (int y = 0; y < h; ++y) {
        // Source row y lands in row h - 1 - y, at four bytes a pixel: with w = 256 and h = 4, row
        // 0 is written from byte 3 * 256 * 4 = 3072 and row 3 from byte 0.
        std::uint8_t* to = image.rgba.data() + static_cast<std::size_t>(h - 1 - y) * row * 4;
        if (rgba) {
            std::memcpy(to, px.data() + static_cast<std::size_t>(y) * row * 4, row * 4);
            continue;
        }
        const std::uint8_t* from = px.data() + static_cast<std::size_t>(y) * row;
        // A one-byte atlas value becomes the alpha of a white pixel, so 128 turns into 255, 255,
        // 255, 128 and the glyph brings no colour of its own.
        for (std::size_t x = 0; x < row; ++x) {
            to[x * 4] = to[x * 4 + 1] = to[x * 4 + 2] = 255;
            to[x * 4 + 3] = from[x];
        }
    }
    render_.world().updateTexture(atlas_, std::move(image));
}

// Runs after the UI system has built this frame's list, before the renderer draws it.
void UIRenderBridge::render() {
    uploadAtlas();
    engine::ScreenBatch& screen = render_.screen();
    // The batch is refilled from nothing each frame; without this, quads of earlier calls would
    // still be in it.
    screen.clear();
    const engine::UIDrawList& list = ui_.drawList();
    const float height = static_cast<float>(render_.windowSize().y);
    for (const engine::UIDrawLayer& layer : list.layers) {
        if (layer.worldSpace) continue;
        for (std::size_t i = layer.firstQuad; i < layer.firstQuad + layer.quadCount; ++i) {
            const engine::UIQuad& q = list.quads[i];
            engine::ScreenQuad s;
            s.freeCorners = true;
            s.rect = {0, 0, 1, 1};
            s.colour = q.colour;
            s.texture = render_.uiTexture(q.texture);
            for (int k = 0; k < 4; ++k) {
                // UI pixels grow upwards from the bottom; the screen batch's grow down from the top.
                s.corners[k] = {q.position[k].x, height - q.position[k].y};
                s.cornerUvs[k] = q.uv[k];
            }
            // Flipping y turns the clip's upper edge into its origin: at height 720, a clip from y
            // = 100 with height 50 becomes y = 720 - 150 = 570, still 50 high.
            if (q.clipped) s.clip = {q.clip.min.x, height - (q.clip.min.y + q.clip.size.y), q.clip.size.x, q.clip.size.y};
            screen.add(s);
        }
    }
    drawWorldLayers();
}

void UIRenderBridge::drawWorldLayers() {
    const engine::UIDrawList& list = ui_.drawList();
    engine::RenderWorld& world = render_.world();
    // Counts the sets taken so far this frame, across all layers, so sets are handed out again in
    // the same order.
    std::size_t used = 0;
    for (const engine::UIDrawLayer& layer : list.layers) {
        if (!layer.worldSpace || layer.quadCount == 0) continue;
        // Brings quad positions back into the canvas's own plane; the set's transform then applies
        // the same frame again. The frame must therefore be invertible.
        const engine::mat4 toCanvas = glm::inverse(layer.frame);
        engine::WorldQuadSet* set = nullptr;
        engine::TextureId texture = 0;
        for (std::size_t i = layer.firstQuad; i < layer.firstQuad + layer.quadCount; ++i) {
            const engine::UIQuad& q = list.quads[i];
            // A set has one texture, so each change of texture within a layer opens another: quads
            // with textures A, A, B, A take three sets and keep their order. Testing set as well
            // makes the first quad open one even if its texture id is 0.
            if (!set || q.texture != texture) {
                if (used == worldSets_.size()) worldSets_.push_back(world.createWorldQuads({}));
                set = world.worldQuads(worldSets_[used++]);
                texture = q.texture;
                set->quads.clear();
                set->texture = render_.uiTexture(q.texture);
                set->transform = layer.frame;
                set->layer = layer.objectLayer;
                set->visible = true;
            }
            // Canvas quads are upright rectangles in the canvas plane: two corners say it all.
            engine::WorldQuad w;
            // Corners 0 and 2 lie diagonally opposite; z is dropped because the quad is flat in
            // the canvas plane.
            w.min = engine::vec2(toCanvas * engine::vec4(q.position[0], 1.0f));
            w.max = engine::vec2(toCanvas * engine::vec4(q.position[2], 1.0f));
            w.uvMin = q.uv[0];
            w.uvMax = q.uv[2];
            w.colour = q.colour;
            set->quads.push_back(w);
        }
    }
    // Sets left over from a busier frame are hidden and emptied but kept for reuse; otherwise
    // canvases that are gone would still be drawn.
    for (std::size_t i = used; i < worldSets_.size(); ++i) {
        if (engine::WorldQuadSet* set = world.worldQuads(worldSets_[i])) {
            set->visible = false;
            set->quads.clear();
        }
    }
}

}  // namespace launcher
