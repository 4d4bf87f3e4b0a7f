#pragma once

#include <string>

// Notifications of the garage: a truck entry was picked; the play control was pressed.
struct MenuItemSelectedEvent {
    std::string bundle;  // truck identifier
};
struct PlayPressedEvent {
    std::string bundle;
};
