#pragma once

#include "platform/ui/Graphic.h"

namespace engine {

// A texture shown through a window of its uv space (the minimap's moving map).
class RawImage : public Graphic {
public:
    TextureId texture() const { return texture_; }
    void setTexture(TextureId t) { texture_ = t; }
    // x, y, width, height in texture units 0 ... 1.
    UIRect uvRect() const { return uvRect_; }
    void setUvRect(UIRect r) { uvRect_ = r; }

    void populate(UIMeshBuilder& mesh, const RectTransform& rect, UIBuildContext& context) override;
    TextureId mainTexture() const override { return texture_; }

private:
    TextureId texture_ = kWhiteTexture;
    UIRect uvRect_{vec2(0.0f), vec2(1.0f)};
};

}  // namespace engine
