/*
 * Holds the fixed table of trucks and looks them up by id. The table's order is the list order,
 * and VXMenuItemButton finds its texts by using its object's name as the id. An id must therefore
 * match that name exactly, including case.
 */
#include "gameplay/TruckCatalogue.h"

namespace gameplay::trucks {

const std::array<Entry, 13>& catalogue() {
    // Static storage keeps the entries alive for the whole program, so pointers returned by find
    // stay valid. The size is part of the type here and in the header: an extra row fails to
    // compile until both change, while a missing row would leave an entry with empty texts.
    static constexpr std::array<Entry, 13> kTrucks{{
        {"fastar4440", "Intercontinental Fastar 4440", "Drive a Intercontinental Fastar 4440 Truck"},
        {"firerescue", "Pierre Dash Fire Rescue FD 2016", "Drive a Pierre Dash Fire Rescue FD 2016 truck"},
        {"keewoodt680", "Keewood T680 Sleeper", "Drive a Keewood T680 Sleeper truck"},
        {"keewoodw900", "Keewood W900", "Drive a Keewood W900 truck"},
        {"linefreightercc", "LineFreighter Career Class M2 106", "Drive a LineFreighter Career Class M2 106 truck"},
        {"linefreighterxl", "LineFreighter Standard XL Semi Trailer", "Drive a LineFreighter Standard XL Semi Trailer truck"},
        {"longfastarcargo", "Intercontinental LongFastar Cargo", "Drive a Intercontinental LongFastar Cargo truck"},
        {"mechurban", "Mech Urban Pro Refuser", "Drive a Mech Urban Pro Refuser truck"},
        {"montsubishitow", "Montsubishi Fuse Trot Tow", "Drive a Montsubishi Fuse Trot Tow truck"},
        {"noscatpeperbelt", "Noscat Peperbelt 330 Service Trailer", "Drive a Noscat Peperbelt 330 Service Trailer Truck"},
        {"peperbelt386", "Peperbelt 386 Tanker", "Drive a Peperbelt 386 Tanker truck"},
        {"voltovn", "Volto VLN 880", "Drive a Volto VLN 880 truck"},
        {"longfastarrace", "Intercontinental LongFastar Race", "Drive a Intercontinental LongFastar Race truck"},
    }};
    return kTrucks;
}

const Entry* find(std::string_view id) {
    for (const Entry& e : catalogue())
        if (e.id == id) return &e;
    // Null is the normal answer for an unknown id, so callers must test it, as
    // VXMenuItemButton::start does.
    return nullptr;
}

}  // namespace gameplay::trucks
