/*
 * Steps the stored frame cap on each press and shows it. The new cap is saved at once but not
 * applied to the running engine here.
 */
#include "gameplay/FrameLimitButton.h"

#include <algorithm>

#include "gameplay/FrameLimitSetting.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

using namespace engine;

int FrameLimitButton::current() {
    Engine& e = Engine::current();
    // A negative build rate becomes 0, which the label shows as uncapped.
    return gameplay::frame_limit::stored(e.prefs()).value_or(std::max(e.time().targetFrameRate, 0));
}

void FrameLimitButton::show(int fps) {
    if (Text* t = label.get()) t->setText(gameplay::frame_limit::label(fps));
}

void FrameLimitButton::onEnable() { show(current()); }

void FrameLimitButton::OnPressed() {
    Prefs& prefs = Engine::current().prefs();
    const int fps = gameplay::frame_limit::next(current());
    prefs.setInt(gameplay::frame_limit::kKey, fps);
    prefs.save();
    show(fps);
}
