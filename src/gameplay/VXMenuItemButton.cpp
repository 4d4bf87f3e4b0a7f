/*
 * Runs one truck button of the garage list and keeps the choice exclusive and stored. On start it
 * links its text components, fills them from the catalogue and then, at the end of the frame,
 * restores the saved choice. Presses and the restore both go through SetSelected, which clears the
 * other buttons, saves the name, hands it to the play control and publishes the event. The
 * object's name serves as catalogue id, saved value and bundle.
 */
#include "gameplay/VXMenuItemButton.h"

#include "shared/GarageEvents.h"
#include "gameplay/PlayControl.h"
#include "gameplay/TruckCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "toolkit/UIBitmapFont.h"

using namespace engine;

namespace {

// A Text component wins when both kinds exist, and showObject has an effect only on the bitmap
// font.
void write(Text* plain, UIBitmapFont* bitmap, const std::string& text, bool showObject) {
    if (plain) {
        plain->setText(text);
    } else if (bitmap) {
        bitmap->setText(text);
        if (showObject) bitmap->gameObject().setActive(true);
    }
}

}  // namespace

void VXMenuItemButton::start() {
    UpdateComponentLinks();
    if (const gameplay::trucks::Entry* e = gameplay::trucks::find(gameObject().name()))
        SetButtonTexts(std::string(e->title), std::string(e->description));
    startSequence(CheckSelected());
}

void VXMenuItemButton::UpdateComponentLinks() {
    if (GameObject* t = InAppTitle.get()) {
        text_InAppTitleText = t->getComponent<Text>();
        uibmp_InAppTitleText = t->getComponent<UIBitmapFont>();
    }
    if (GameObject* d = InAppDescription.get()) {
        text_InAppDescription = d->getComponent<Text>();
        uibmp_InAppDescription = d->getComponent<UIBitmapFont>();
    }
}

void VXMenuItemButton::SetButtonTexts(const std::string& title, const std::string& description) {
    write(text_InAppTitleText.get(), uibmp_InAppTitleText.get(), title, false);
    write(text_InAppDescription.get(), uibmp_InAppDescription.get(), description, true);
    if (GameObject* m = InAppSelectedImage.get()) m->setActive(_selected);
}

// Waiting for the end of the frame lets buttons that start in the same frame finish their links
// and texts before a selection reaches them.
Sequence VXMenuItemButton::CheckSelected() {
    co_await endOfFrame();
    const std::string last = Engine::current().prefs().getString(kLastSelectedKey, "NONE");
    // With nothing saved, a button already marked as selected claims the choice and saves its
    // name. Buttons checked later then read that name and clear themselves.
    if (last == "NONE" && _selected) SetSelected(true);
    else SetSelected(last == gameObject().name());
}

void VXMenuItemButton::SetSelected(bool selectedcheck) {
    _selected = selectedcheck;
    if (selectedcheck) {
        // The calls with false skip this whole block, so the recursion stops after one level and
        // clearing a button neither saves nor publishes.
        for (VXMenuItemButton* other : world().findObjectsOfType<VXMenuItemButton>(true))
            if (other->gameObject().name() != gameObject().name()) other->SetSelected(false);
        Prefs& prefs = Engine::current().prefs();
        prefs.setString(kLastSelectedKey, gameObject().name());
        prefs.save();
        // Set before the event goes out, so the play control already holds the new truck when
        // listeners react.
        if (PlayControl* play = playControl.get()) play->bundle = gameObject().name();
        Engine::current().notifications().publish(MenuItemSelectedEvent{gameObject().name()});
    }
    if (GameObject* m = InAppSelectedImage.get()) m->setActive(selectedcheck);
}

void VXMenuItemButton::OnButtonPressed() {
    if (!allowReselection && _selected) return;
    SetSelected(true);
}
