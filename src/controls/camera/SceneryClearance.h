#pragma once

#include "platform/core/Math.h"

// Where a camera that wants to stand at `wanted`, looking back at `aim`, can stand outside the
// scenery (buildings, guard rails: colliders on the Scenery layer): `wanted` itself when nothing
// stands in between, else a little short of the first collider on the way out from `aim`.
engine::vec3 clearOfScenery(const engine::vec3& aim, const engine::vec3& wanted);
