#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace engine {

class Toggle;

// At most one toggle of the group is on; without allowSwitchOff exactly one stays on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }
    bool anyTogglesOn() const;
    bool anyOtherOn(const Toggle* than) const;

private:
    friend class Toggle;
    void registerToggle(Toggle* t);
    void unregisterToggle(Toggle* t);
    void notifyOn(Toggle* t);

    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace engine
