/*
 * Registers a template whose factory builds the more-games panel in code: a canvas with a shade, a
 * title, a row of picture buttons and a close button. One index ties the parts together: picture
 * name, slot rectangle, entry in images and the number passed to OpenURL are all the same i. The
 * buttons reach the panel through a Ref that is checked on each click.
 */
#include "content/MoreGamesPanel.h"

#include "shared/UIBuild.h"
#include "platform/core/Templates.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "toolkit/VXMoreGames.h"

using namespace engine;

namespace content {

namespace {

// Both values go unchanged to uibuild::panel, so a slot is moved or resized in the table alone.
struct Slot {
    vec2 position;
    vec2 size;
};

// In the order of the picture table: big, two medium, three small, five icons, the logo.
constexpr Slot kSlots[VXMoreGames::kLinks] = {
    {{-300, 120}, {560, 280}}, {{190, 190}, {290, 140}}, {{490, 190}, {290, 140}},
    {{90, 40}, {190, 120}},    {{290, 40}, {190, 120}},  {{490, 40}, {190, 120}},
    {{-520, -170}, {120, 120}}, {{-380, -170}, {120, 120}}, {{-240, -170}, {120, 120}},
    {{-100, -170}, {120, 120}}, {{40, -170}, {120, 120}},  {{330, -170}, {440, 120}},
};

}  // namespace

void registerMoreGamesPanel() {
    Templates::add("VXMoreGames", [](World&) {
        GameObject* root = shared::uibuild::canvas("VXMoreGames", 50);
        auto* panel = root->addComponent<VXMoreGames>();
        panel->mainURL = VXMoreGames::serverSetting();
        // Each link starts out with the same address, one entry per slot, so every index the
        // buttons pass has an entry here.
        panel->buttonsURL.assign(VXMoreGames::kLinks, VXMoreGames::publisherSite());
        shared::uibuild::fill(root, "Shade")->gameObject().addComponent<UIImage>()->setColour({0.02f, 0.03f, 0.05f, 0.95f});
        shared::uibuild::label(root, "Title", "MORE GAMES", 34.0f, {0.5f, 1.0f}, {0, -40}, {600, 50});
        GameObject* slots = &shared::uibuild::fill(root, "Slots")->gameObject();
        Ref<VXMoreGames> owner(panel);
        for (int i = 0; i < VXMoreGames::kLinks; ++i) {
            const std::string& file = VXMoreGames::pictureNames()[static_cast<std::size_t>(i)];
            // Cuts the extension at the last dot: "a.b.png" names the object "a.b". A name without
            // a dot is kept whole.
            const std::string name = file.substr(0, file.rfind('.'));
            UIImage* image = shared::uibuild::panel(slots, name, {0.5f, 0.5f}, kSlots[i].position, kSlots[i].size,
                                            {0.18f, 0.21f, 0.27f, 1.0f});
            image->gameObject().addComponent<Button>()->onClick().addListener([owner, i] {
                if (VXMoreGames* p = owner.get()) p->OpenURL(i);
            });
            // Pushed in loop order, so images[i] is the picture of link i.
            panel->images.push_back(image);
        }
        shared::uibuild::button(root, "Close", "CLOSE", {1.0f, 1.0f}, {-100, -45}, {160, 56}, [owner] {
            if (VXMoreGames* p = owner.get()) p->CloseMoreGames();
        });
        return root;
    });
}

}  // namespace content
