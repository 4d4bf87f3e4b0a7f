#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class UIImage;
}

// The publisher's other games: pictures and links fetched from a static file server into a local
// cache, shown on a panel of up to 12 slots. Works offline from the cache.
class VXMoreGames : public engine::Component {
public:
    static constexpr int kLinks = 12;
    // Settings in the preference store: the server (empty: no downloads) and the default link.
    static constexpr const char* kServerKey = "VXMOREGAMES_SERVER";
    static constexpr const char* kPublisherSiteKey = "VXPUBLISHER_SITE";
    static constexpr const char* kDefaultPublisherSite = "https://haulier.example.org/";

    std::string mainURL;
    std::string versionURL = "version.txt";
    std::string configURL = "config.txt";
    std::string platformURL;
    std::vector<std::string> imagesURL = pictureNames();
    std::vector<std::string> buttonsURL;
    std::vector<engine::Ref<engine::UIImage>> images;
    std::string dataPath;

    static engine::Ref<engine::GameObject> moreGamesCanvas;
    static bool moreGamesShowing;

    static void ShowMoreGames();
    void CloseMoreGames();
    void OpenURL(int index);
    void UpdateImages();

    void start() override;
    void update() override;
    void onDestroy() override;

    static const std::vector<std::string>& pictureNames();
    // The version file's number; 0 for anything that is not one.
    static int parseVersion(const std::string& text);
    // The trimmed text when it holds exactly 12 lines, else nothing.
    static std::optional<std::string> validConfig(const std::string& text);
    // mainURL from the setting, with the trailing "/" the file names need.
    static std::string serverSetting();
    static std::string publisherSite();

    // Downloads still running, for the panel's owner and tests.
    int downloadsInFlight() const { return inFlight_; }

private:
    engine::Sequence CheckNewImagesVersion();
    engine::Sequence DownloadConfigFile();
    engine::Sequence DownloadImage(std::string imgURL, std::string name, int index);
    std::string folderURL() const { return mainURL + platformURL; }
    std::filesystem::path cached(const std::string& name) const { return std::filesystem::path(dataPath) / name; }

    int inFlight_ = 0;
    // What each slot shows now, so an arrival reloads only the pictures that changed.
    struct Shown {
        std::filesystem::file_time_type stamp{};
        std::uintmax_t size = 0;
    };
    std::vector<Shown> shown_;
};
