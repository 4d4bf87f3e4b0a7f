#pragma once

#include <optional>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

// A sprite stretched over the rect, tinted by the colour; without a sprite a plain colour panel.
// A filled image shows only `fillAmount` of itself (progress bars).
class UIImage : public Graphic {
public:
    const std::optional<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::optional<Sprite> s) { sprite_ = s; }
    ImageType type() const { return type_; }
    void setType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    // 0 fills from the left (or bottom), 1 from the right (or top).
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);

    // Sizes the rect to the sprite's pixels; with `applyPivot` also takes the sprite's pivot.
    void setNativeSize(bool applyPivot = false);

    vec2 preferredSize(UIBuildContext&) const override;
    bool hasPreferredSize() const override { return sprite_.has_value(); }
    void populate(UIMeshBuilder& mesh, const RectTransform& rect, UIBuildContext& context) override;
    TextureId mainTexture() const override { return sprite_ ? sprite_->texture : kWhiteTexture; }

private:
    std::optional<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
