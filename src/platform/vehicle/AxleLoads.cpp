/*
 * Splits truck and trailer mass between axles by lever arms along z, where smaller z is further
 * back; the results are in the unit of mass, not forces, and the trailer's kingpin share reaches
 * the truck's axles through the hitch.
 */
#include "platform/vehicle/AxleLoads.h"

#include <algorithm>

namespace engine {

float kingpinLoad(const TrailerTuning& t) {
    const float zc = -t.length * 0.5f;
    const float zk = -t.kingpinSetback;
    const float za = zk - t.kingpinToAxles;
    // Moments about the trailer axles: length 12, setback 1 and kingpinToAxles 8 put zc, zk and za
    // at -6, -1 and -9, so the kingpin carries 3/8 of the mass.
    return std::clamp(t.mass * (zc - za) / (zk - za), 0.0f, t.mass);
}

AxleLoads truckAxleLoads(const TruckTuning& truck) {
    const float zf = truck.frontAxleZ;
    const float zr = truck.frontAxleZ - truck.wheelbase;
    const float frontShare = std::clamp((truck.centerOfMass.z - zr) / (zf - zr), 0.0f, 1.0f);
    AxleLoads loads{truck.mass * frontShare, truck.mass * (1.0f - frontShare)};
    if (truck.hasTrailer()) {
        const float k = kingpinLoad(truck.trailer);
        // A hitch behind the rear axle is clamped to 0, so the rear axle takes the whole kingpin
        // load.
        const float hitchShare = std::clamp((truck.hitchAnchor.z - zr) / (zf - zr), 0.0f, 1.0f);
        loads.front += k * hitchShare;
        loads.rear += k * (1.0f - hitchShare);
    }
    return loads;
}

AxleLoads trailerAxleLoads(const TrailerTuning& t) { return {0.0f, t.mass - kingpinLoad(t)}; }

}  // namespace engine
