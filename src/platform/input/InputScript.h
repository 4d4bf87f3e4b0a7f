#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Key.h"

namespace engine {

// A recorded or hand-written input run, one timed event a line, times in simulated seconds:
//
//   # comment; blank lines are allowed
//   1.5  press /HUDS/Huds/MenuDefault/Play   press the UI control at that object path
//   2.0  key down UpArrow                    key names as listed in Key.h
//   22.0 key up UpArrow
//   3.0  pointer down 640 360                mouse button 0 (touch 0 on the mobile target);
//   3.1  pointer move 700 360                window pixels, origin bottom-left, y up
//   3.2  pointer up 700 360                  ("move X Y" and "up X Y" alone mean the same)
//   12.0 screenshot /tmp/noon.png             the window's picture at the end of that frame
//   14.0 jump 500                            testing aid: the rig onto the route, 500 m before its end
//   30   quit
//
// Times never go backwards; events with equal times keep their order.
enum class ScriptEventKind { KeyDown, KeyUp, Press, PointerDown, PointerMove, PointerUp, Quit, Screenshot, Jump };

struct ScriptEvent {
    double time = 0.0;
    ScriptEventKind kind = ScriptEventKind::Quit;
    Key key = Key::None;         // KeyDown, KeyUp
    glm::vec2 position{0.0f};    // Pointer*
    std::string path;            // Press: object path; Screenshot: file
    double metres = 0.0;         // Jump: route left
    int line = 0;                // where it was written, for messages
};

struct InputScript {
    std::string fileName;
    std::vector<ScriptEvent> events;
    // One message a bad line, "FILE:LINE: what was wrong"; bad lines are left out of `events`.
    std::vector<std::string> errors;

    bool ok() const { return errors.empty(); }

    // Every error is also written to the engine log.
    static InputScript parse(std::string_view text, std::string_view fileName);
    static InputScript load(const std::string& path);
};

}  // namespace engine
