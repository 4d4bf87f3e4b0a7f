#pragma once

namespace engine {
class GameObject;
}

namespace gameplay::trucks {

// Where the truck and trailer templates live in the template store.
inline constexpr const char* kTruckPrefix = "Trucks/";
inline constexpr const char* kTrailerPrefix = "Trucks/Trailers/";

// Puts the trailer straight behind the truck with its kingpin on the truck's coupling anchor (as
// the anchor stands now) and hitches it; false when the truck has no joint or the trailer no
// kingpin. Stands in for the fixed "5 m behind" placement, which misses every anchor but one.
bool hitchTrailer(engine::GameObject& truck, engine::GameObject& trailer);

}  // namespace gameplay::trucks
