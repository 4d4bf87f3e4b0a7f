/*
 * Tags one handle template with incomplete types, giving bodies, triggers, wheels and joints
 * distinct handles.
 */
#pragma once

#include "platform/core/HandlePool.h"

namespace engine {

struct BodyTag;
struct TriggerTag;
struct WheelTag;
struct JointTag;

using BodyHandle = Handle<BodyTag>;
using TriggerHandle = Handle<TriggerTag>;
using WheelHandle = Handle<WheelTag>;
using JointHandle = Handle<JointTag>;

}  // namespace engine
