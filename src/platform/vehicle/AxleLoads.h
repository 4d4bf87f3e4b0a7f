#pragma once

#include "platform/vehicle/TruckTuning.h"

namespace engine {

// Static weight on the ground per axle group, kg, for sizing springs and brakes.
struct AxleLoads {
    float front;  // truck steer axle, or zero for a trailer
    float rear;   // whole rear group (truck) or axle group (trailer)
};

// The loaded trailer's weight on the fifth wheel, kg.
float kingpinLoad(const TrailerTuning& trailer);
AxleLoads truckAxleLoads(const TruckTuning& truck);
AxleLoads trailerAxleLoads(const TrailerTuning& trailer);

}  // namespace engine
