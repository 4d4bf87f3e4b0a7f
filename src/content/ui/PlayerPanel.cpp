/*
 * Builds one panel in the menu's upper right corner and hands its widgets to three toolkit
 * components. The picture and name go to a GameCenterManager, the two lines under the name to a
 * VXSocialButton, and the REC button gets a VXRecGamePlayButton. Layout and wiring are done once,
 * here; what the widgets show later is up to those components.
 */
#include "content/ui/PlayerPanel.h"

#include "shared/UIBuild.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "toolkit/GameCenterManager.h"
#include "toolkit/VXRecGamePlayButton.h"
#include "toolkit/VXSocialButton.h"

using namespace engine;

namespace content::ui {

void buildPlayerPanel(GameObject* menu) {
    UIImage* frame = shared::uibuild::panel(menu, "PlayerPanel", {1.0f, 1.0f}, {-10, -10}, {380, 104}, shared::uibuild::look().panel);
    GameObject* panel = &frame->gameObject();
    auto* avatar = shared::uibuild::rect(panel, "PlayerAvatar", {0.0f, 0.5f}, {14, 0}, {76, 76})->gameObject().addComponent<RawImage>();
    Text* name = shared::uibuild::label(panel, "PlayerName", "User", 22.0f, {0.0f, 0.5f}, {104, 18}, {200, 30},
                                UIAnchor::MiddleLeft);
    auto* center = panel->addComponent<GameCenterManager>();
    center->PlayerAvatar = avatar;
    center->PlayerName = name;
    // The Button sits on the panel object itself, so the panel as a whole, not a separate widget,
    // opens the leaderboard.
    Button* leaderboard = panel->addComponent<Button>();
    // The listener holds a Ref and tests it at each press, so a press that finds no manager does
    // nothing.
    Ref<GameCenterManager> owner(center);
    leaderboard->onClick().addListener([owner] {
        if (GameCenterManager* c = owner.get()) c->ShowLeaderBoard();
    });

    // The toolkit's profile line under the name: the service's name for the player and the score.
    GameObject* social = &shared::uibuild::rect(panel, "SocialButton", {0.0f, 0.5f}, {104, -18}, {200, 44})->gameObject();
    auto* socialButton = social->addComponent<VXSocialButton>();
    socialButton->userName = shared::uibuild::label(social, "UserName", "", 14.0f, {0.5f, 1.0f}, {0, -10}, {200, 20},
                                            UIAnchor::MiddleLeft);
    socialButton->userScore = shared::uibuild::label(social, "UserScore", "", 14.0f, {0.5f, 0.0f}, {0, 10}, {200, 20},
                                             UIAnchor::MiddleLeft);
    // Both components hold this same RawImage, so there is one picture on the panel whichever of
    // them sets it.
    socialButton->userAvatar = avatar;

    Button* record = shared::uibuild::button(panel, "RecordButton", "REC", {1.0f, 0.5f}, {-8, 0}, {56, 56});
    auto* rec = record->gameObject().addComponent<VXRecGamePlayButton>();
    rec->cameraPosition = VXRecGamePlayPosition::TOP_RIGHT;
    rec->ifRecodingNotSupported = VXRecGamePlayButton::ButtonStyle::HIDE_BUTTON;
}

}  // namespace content::ui
