// The preference store as found on disk, then saved and read back.
#include "FuzzInput.h"
#include "platform/core/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    const auto dir = fuzz::freshFolder("haulier-fuzz-prefs");
    fuzz::write(dir / "prefs.json", fuzz::text(data, size));
    engine::Prefs prefs(dir / "prefs.json");
    const std::size_t keys = prefs.size();
    if (prefs.save() && engine::Prefs(dir / "prefs.json").size() != keys) __builtin_trap();  // a save loses nothing
    return 0;
}
