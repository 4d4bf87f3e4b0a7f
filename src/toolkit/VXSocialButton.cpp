/*
 * Fills the profile button from the social component and keeps it current. start shows what is
 * known at once, then subscribes, so that later arrivals of name or picture refresh the widgets
 * and the score line. The widget references are optional and are checked before use. onDestroy
 * ends the subscription.
 */
#include "toolkit/VXSocialButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "toolkit/SocialPictureView.h"
#include "toolkit/VXTools.h"

void VXSocialButton::awake() { gameObject().setActive(true); }

void VXSocialButton::start() {
    VXSocial* social = VXTools::Social();
    if (!social) return;
    showSocialPicture(userAvatar.get(), social->GetUserAvatar());
    if (engine::Text* t = userName.get()) t->setText(social->userName.empty() ? social->TryGetUserName() : social->userName);
    if (engine::Text* t = userScore.get()) t->setText("");
    engine::Ref<VXSocialButton> self(this);
    subscription_ = social->onUpdatedSocialInformation.addListener(
        [self](const VXSocial::Picture& picture, const std::string& name) {
            VXSocialButton* b = self.get();
            VXSocial* s = VXTools::Social();
            if (!b || !s) return;
            // A name can arrive before a picture; an absent picture leaves the one on show.
            if (picture.present()) showSocialPicture(b->userAvatar.get(), picture);
            // A label that is blank now stays blank; a name replaces existing text and does not
            // fill an empty label.
            if (engine::Text* t = b->userName.get();
                t && t->text().find_first_not_of(" \t\r\n") != std::string::npos)
                t->setText(name);
            const VXSocialUserScore score = s->GetUserHighScore();
            // A record without a rank carries the default text "0", so the rank is tested too.
            // Text "1,200" with rank 5 reads "Score: 1,200 #5".
            if (score.rank != VXSocialUserScore::kNoRank && !score.score_formatted.empty())
                if (engine::Text* t = b->userScore.get())
                    t->setText("Score: " + score.score_formatted + " #" + std::to_string(score.rank));
        });
}

void VXSocialButton::onDestroy() {
    if (VXSocial* social = existingSocial(); social && subscription_)
        social->onUpdatedSocialInformation.removeListener(subscription_);
    // Zero marks that no subscription is held.
    subscription_ = 0;
}

void VXSocialButton::ShowLeaderboard() {
    if (VXSocial* social = VXTools::Social()) social->ShowLeaderboard();
}
