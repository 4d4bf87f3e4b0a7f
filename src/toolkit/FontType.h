#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/render/TextureOwner.h"
#include "platform/ui/Sprite.h"

// One bitmap font: a picture per character, each named by its decimal character code.
struct FontType {
    struct NamedSprite {
        std::string name;
        engine::Sprite sprite;
    };
    std::string fontName;
    std::vector<NamedSprite> fontCharacters;
    std::map<char16_t, engine::Sprite> dict;
    bool built = false;

    // Builds dict; false (logged) on a name that is no number or a code given twice.
    bool CreateDictionary();
};

// A bitmap font rasterised from the UI's TrueType fonts: printable ASCII at `pixelSize`, one texture.
// Without a renderer the sprites keep their sizes and draw as white. The texture goes with `owner`.
FontType makeBitmapFontFromTTF(const std::string& name, int pixelSize, engine::TextureOwner& owner);
