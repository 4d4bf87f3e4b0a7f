#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UITree.h"
#include "platform/ui/UITypes.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpace, WorldSpace };

// The root of a UI tree. A screen-space canvas covers the screen and scales its layout units from
// a reference resolution; a world-space canvas is a flat panel placed by its Transform (road
// signs), one layout unit being one unit of its Transform's scale.
class Canvas : public Component {
public:
    CanvasRenderMode renderMode() const { return renderMode_; }
    void setRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
    vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(vec2 r) { referenceResolution_ = r; }
    // 0 scales with the width, 1 with the height, between blends the two (logarithmically).
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float m) { match_ = m; }
    // Canvases draw in ascending order; equal orders keep their enabling order.
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

    // Screen pixels per layout unit for a screen of this size.
    float scaleFactorFor(vec2 screenPixels) const;
    // The factor of the last layout.
    float scaleFactor() const { return scaleFactor_; }

    // Enabled root canvases (ones with no canvas above them), in enabling order.
    static const std::vector<Canvas*>& enabledCanvases();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class UILayout;

    CanvasRenderMode renderMode_ = CanvasRenderMode::ScreenSpace;
    vec2 referenceResolution_{800.0f, 600.0f};
    float match_ = 0.0f;
    int sortOrder_ = 0;
    float scaleFactor_ = 1.0f;
    UITree tree_;
};

}  // namespace engine
