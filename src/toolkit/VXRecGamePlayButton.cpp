/*
 * Takes the record button out of use when it is enabled and again when social information arrives.
 * onEnable subscribes to the social component and calls UpdateButtonState with false, which hides
 * the object or greys the button and then disables this component. onDisable undoes the
 * subscription and clears the button's click listeners.
 */
#include "toolkit/VXRecGamePlayButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "toolkit/SocialPictureView.h"
#include "toolkit/VXSocial.h"
#include "toolkit/VXTools.h"

void VXRecGamePlayButton::onEnable() {
    VXSocial* social = VXTools::Social();
    if (!social) return;
    // Zero means not subscribed, so enabling twice without a disable between adds no second
    // listener.
    if (subscription_ == 0) {
        // The listener holds a Ref and checks it on each call, because the event may fire after
        // this component is gone.
        engine::Ref<VXRecGamePlayButton> self(this);
        subscription_ = social->onUpdatedSocialInformation.addListener([self](const VXSocial::Picture&, const std::string&) {
            if (VXRecGamePlayButton* b = self.get()) b->UpdateButtonState(false);
        });
    }
    UpdateButtonState(false);
}

void VXRecGamePlayButton::UpdateButtonState(bool recordingAvailable) {
    engine::Button* button = gameObject().getComponent<engine::Button>();
    if (recordingAvailable) {
        if (button) button->onClick().addListener([self = engine::Ref<VXRecGamePlayButton>(this)] {
            if (VXRecGamePlayButton* b = self.get()) b->StartRecording();
        });
        return;
    }
    // Greying keeps the object visible in the layout; the other style switches the whole object
    // off.
    if (ifRecodingNotSupported == ButtonStyle::DISABLE_BUTTON) {
        if (button) button->setInteractable(false);
    } else {
        gameObject().setActive(false);
    }
    setEnabled(false);
}

void VXRecGamePlayButton::onDisable() {
    if (VXSocial* social = existingSocial(); social && subscription_)
        social->onUpdatedSocialInformation.removeListener(subscription_);
    subscription_ = 0;
    if (engine::Button* button = gameObject().getComponent<engine::Button>()) button->onClick().removeAllListeners();
}

void VXRecGamePlayButton::StartRecording() { (void)VXTools::RecordGameplay(); }
