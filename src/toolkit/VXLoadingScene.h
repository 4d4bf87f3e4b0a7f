#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"

class UIBitmapFont;
namespace engine {
struct AsyncLoad;
class UIImage;
}  // namespace engine

// The scene between scenes: loads the next one in the background and shows its progress.
class VXLoadingScene : public engine::Component {
public:
    engine::Ref<UIBitmapFont> percentage;
    engine::Ref<engine::UIImage> imageBar;
    engine::Ref<engine::UIImage> featuredGame;
    engine::Ref<UIBitmapFont> versionText;

    std::string buttonURL;
    bool loadingStarted = false;
    int overallQuality = 0;

    static std::string nextSceneName;
    static bool showFeaturedGame;

    void awake() override;
    void start() override;
    void OpenFeatured();
    void CheckAutoQuality();
    void SelectAutomaticQuality();

    // Shown value for a progress report; the bar never moves back.
    void showProgress(float progress);

    // What the screen shows, also without a canvas.
    const std::string& percentageShown() const { return percentageShown_; }
    const std::string& versionShown() const { return versionShown_; }
    float barFill() const { return barFill_; }
    bool featuredPictureLoaded() const { return featuredPictureLoaded_; }

private:
    engine::Sequence StartLoad(std::string _sceneName);
    void setPercentage(std::string text);
    void setBarFill(float fill);
    void prepareFeaturedGame();

    float lastPercent_ = 0.0f;
    std::shared_ptr<engine::AsyncLoad> load_;
    std::string percentageShown_;
    std::string versionShown_;
    float barFill_ = 0.0f;
    bool featuredPictureLoaded_ = false;
};
