#include "traffic/TrafficSystem.h"

void TrafficSystem::Pause() { paused = true; }
void TrafficSystem::Restart() {
    paused = false;
    ++restarts;
}
