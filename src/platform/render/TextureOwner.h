#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Handle.h"

namespace engine {

// Holds textures made for one object's lifetime (a scene's pictures, a font atlas) and frees them
// with it, so that loading the scene again does not pile up another copy.
class TextureOwner : public Component {
public:
    // Takes `texture` over and hands it back for chaining.
    TextureHandle adopt(TextureHandle texture);
    std::size_t size() const { return textures_.size(); }
    void onDestroy() override;

private:
    std::vector<TextureHandle> textures_;
};

}  // namespace engine
