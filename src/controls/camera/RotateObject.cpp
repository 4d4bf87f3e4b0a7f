#include "controls/camera/RotateObject.h"

using namespace engine;

void RotateObject::start() {
    offsetY = -1.0f;
    XRotOffset = 350.0f;
    Transform& self = transform();
    self.setPosition(self.position() + vec3(0.0f, offsetY, 0.0f));
    // The quaternion's y and z, taken as degrees, stay within one degree: whatever its start,
    // the view faces about yaw 180, tipped 10 degrees up.
    const quat q = self.rotation();
    self.setRotation(math::fromEuler(vec3(XRotOffset, q.y + 180.0f, q.z)));
    startPosition = self.position();
    startRotation = self.rotation();
}

void RotateObject::ResetCamera() { transform().setPositionAndRotation(startPosition, startRotation); }

void RotateObject::update() {
    Transform& self = transform();
    self.setLocalEulerAngles(self.localEulerAngles() + rotationAxes * time().deltaTime * speed);
}
