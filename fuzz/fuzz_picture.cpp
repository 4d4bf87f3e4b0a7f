// Pictures: downloaded ones (PNG or JPEG), which also covers the packaged PNG path.
#include "FuzzInput.h"
#include "platform/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    engine::decodeImage(data, size, "fuzz.png", engine::ImageFormats::PngOrJpeg);
    return 0;
}
