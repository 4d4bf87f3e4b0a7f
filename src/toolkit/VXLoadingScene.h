#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace engine {
struct AsyncLoad;
}

// The scene between scenes: loads the next one in the background and shows its progress.
class VXLoadingScene : public engine::Component {
public:
    // What the screen shows; the UI texts mirror these once the canvas exists.
    std::string percentage;
    float imageBarFill = 0.0f;
    std::string versionText;
    bool featuredGameShown = false;
    bool featuredButtonInteractable = true;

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

private:
    engine::Sequence StartLoad(std::string _sceneName);
    float lastPercent_ = 0.0f;
    std::shared_ptr<engine::AsyncLoad> load_;
};
