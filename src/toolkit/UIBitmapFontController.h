#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "toolkit/FontType.h"

// The scene's bitmap fonts, and the pool of character objects (its own children) texts reuse.
class UIBitmapFontController : public engine::Component {
public:
    std::vector<FontType> fonts;

    // A ready character object (still under this controller), or nothing.
    engine::GameObject* GetSprite(char16_t character, int fontIndex, engine::vec4 color);
    std::vector<std::string> GetFontNames() const;
    int created = 0;  // character objects made so far
};
