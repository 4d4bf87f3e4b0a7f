#pragma once

// Asks the gameplay controller to open the refuel panel (RefuelOfferedEvent) and latches the truck: pedals blocked
// (DieselControl::canAccelerate false) and the handbrake applied until the panel is closed.
// Safe to call whether or not the controller's own panel code already did the latching.
void showRefuelOffer();
