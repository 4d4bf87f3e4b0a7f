/*
 * Recomputes the emission rate of the exhaust particle systems from the throttle on every update.
 */
#include "truck/VehicleExhaustController.h"

#include "platform/render/LineDrawer.h"
#include "platform/vehicle/VehicleController.h"
#include "toolkit/VXParticleSystemExtension.h"

using namespace engine;
namespace fx = VXParticleSystemExtension;

void VehicleExhaustController::start() {
    vehicleC = getComponent<VehicleController>();
    if (!Exhausts.empty())
        if (ParticleSystem* p = Exhausts.front().get()) fx::SetStartLifetime(*p, kLifetime);
}

void VehicleExhaustController::update() {
    const VehicleController* v = vehicleC.get();
    // A missing controller counts as zero throttle, which stops the smoke. With the default
    // fields, half throttle gives 60 × 0.5 × 2 = 60.
    const float throttle = v ? v->inputs().throttle : 0.0f;
    for (const Ref<ParticleSystem>& e : Exhausts)
        if (ParticleSystem* p = e.get()) fx::SetEmissionRate(*p, emission * throttle * emissionMult);
}
