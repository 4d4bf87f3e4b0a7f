#pragma once

#include <string>

#include <sys/types.h>

namespace engine {

// A private X server (Xvfb) for screenshot runs without a screen. It picks a free display
// number itself, and DISPLAY is pointed at it while the object lives.
class VirtualDisplay {
public:
    static bool available();  // Xvfb is installed
    explicit VirtualDisplay(int width = 1280, int height = 720);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool isRunning() const { return pid_ > 0 && !display_.empty(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace engine
