// Timed input scripts (--script).
#include "FuzzInput.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    // The result is dropped: a run fails by crashing, hanging or tripping a sanitizer.
    engine::InputScript::parse(fuzz::text(data, size), "fuzz.script");
    return 0;
}
