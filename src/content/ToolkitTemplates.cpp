/*
 * Registers the toolkit's templates. The "VXTools" factory puts the social, notification,
 * recording and hub components on one root object, with the recording canvas created under that
 * root, and the more-games panel is registered after it.
 */
#include "content/ToolkitTemplates.h"

#include "content/MoreGamesPanel.h"
#include "platform/core/Templates.h"
#include "platform/core/World.h"
#include "toolkit/VXLocalNotification.h"
#include "toolkit/VXRecGamePlay.h"
#include "toolkit/VXSocial.h"
#include "toolkit/VXTools.h"

using namespace engine;

namespace content {

void registerToolkitTemplates() {
    Templates::add("VXTools", [](World& w) {
        GameObject* root = w.createObject("VXTools");
        auto* social = root->addComponent<VXSocial>();
        auto* notification = root->addComponent<VXLocalNotification>();
        notification->fullClassName = "com.haulier.notifications.Manager";
        notification->activityClassName = "com.haulier.trucks.MainActivity";
        GameObject* recCanvas = w.createObject("RecGamePlayCanvas", &root->transform());
        auto* rec = root->addComponent<VXRecGamePlay>();
        rec->recGamePlayCanvas = recCanvas;
        // The hub comes last because it is handed pointers to the three components above, which
        // must exist by then.
        auto* hub = root->addComponent<VXTools>();
        hub->_Social = social;
        hub->_LocalNotification = notification;
        hub->_RecordGameplay = rec;
        return root;
    });
    registerMoreGamesPanel();
}

}  // namespace content
