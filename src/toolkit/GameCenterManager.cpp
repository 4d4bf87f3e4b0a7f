/*
 * Fills the player panel from the social service and keeps it current through a listener. start
 * shows the avatar known so far and a placeholder name, then subscribes; onDestroy ends the
 * subscription.
 */
#include "toolkit/GameCenterManager.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "toolkit/SocialPictureView.h"
#include "toolkit/VXTools.h"

void GameCenterManager::start() {
    VXSocial* social = VXTools::Social();
    if (social) showSocialPicture(PlayerAvatar.get(), social->GetUserAvatar());
    if (engine::Text* t = PlayerName.get()) t->setText("User");
    if (social && !destroyed) {
        // The listener holds a Ref, not a bare this, and does nothing once the component is gone.
        engine::Ref<GameCenterManager> self(this);
        subscription_ = social->onUpdatedSocialInformation.addListener(
            [self](const VXSocial::Picture& picture, const std::string& name) {
                GameCenterManager* m = self.get();
                if (!m) return;
                // A missing picture or empty name leaves the current one showing.
                if (picture.present()) showSocialPicture(m->PlayerAvatar.get(), picture);
                if (!name.empty())
                    if (engine::Text* t = m->PlayerName.get()) t->setText(name);
            });
    }
    started = true;
    // Hiding comes after subscribing, so a hidden panel stays subscribed until onDestroy.
    if (!VXTools::isMobilePlatform()) gameObject().setActive(false);
}

void GameCenterManager::onDestroy() {
    // Uses the lookup that never creates the hub, as this may run during scene unload.
    // Subscription 0 means none.
    if (started)
        if (VXSocial* social = existingSocial(); social && subscription_)
            social->onUpdatedSocialInformation.removeListener(subscription_);
    subscription_ = 0;
    destroyed = true;
}

void GameCenterManager::ShowLeaderBoard() {
    if (VXSocial* social = VXTools::Social()) social->ShowLeaderboard();
}
