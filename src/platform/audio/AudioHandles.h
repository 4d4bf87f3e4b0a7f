#pragma once

#include "platform/core/HandlePool.h"

namespace engine {

struct AudioSourceTag;
struct AudioClipTag;

// Ids into the audio system: a handle whose source or clip was removed reads as absent instead of
// reaching a reused slot.
using AudioSourceHandle = Handle<AudioSourceTag>;
using AudioClipHandle = Handle<AudioClipTag>;

}  // namespace engine
