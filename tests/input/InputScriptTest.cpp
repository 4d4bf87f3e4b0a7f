/*
 * Checks how timed input scripts are read and then played back. Text goes through
 * InputScript::parse, or through load for a file, and comes out as a list of events and a list of
 * errors, which the earlier tests compare with expected rows. The last test hands a parsed script
 * to a ScriptedInputBackend and steps an Input frame by frame, so it follows the path from text to
 * key and pointer state. The log is global state shared by these tests, so the fixture empties it
 * before and after each one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptedInputBackend.h"

using engine::InputScript;
using engine::Key;
using engine::ScriptEventKind;

namespace {

class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Off stops the printing but not the recording: the tests below still count and search
        // logged errors at this level.
        engine::Log::setPrintLevel(engine::LogLevel::Off);
        engine::Log::clear();
    }
    void TearDown() override { engine::Log::clear(); }
};

}  // namespace

TEST_F(InputScriptTest, GoodLinesBecomeEvents) {
    struct Case {
        const char* line;
        double time;
        ScriptEventKind kind;
        Key key;
        glm::vec2 position;
        const char* path;
    };
    // Several rows are other spellings of one event: key names match in either case, and "move 10
    // 20" or "up 10 20" works without the word pointer. A press or screenshot path may hold
    // spaces, so it runs on to the end of the line, less trailing blanks and a # comment.
    const Case cases[] = {
        {"2.0 key down UpArrow", 2.0, ScriptEventKind::KeyDown, Key::UpArrow, {}, ""},
        {"22 key up uparrow", 22.0, ScriptEventKind::KeyUp, Key::UpArrow, {}, ""},
        {"  0.25\tkey down Alpha3  ", 0.25, ScriptEventKind::KeyDown, Key::Alpha3, {}, ""},
        {"1.5 press /HUDS/Huds/MenuDefault/Play", 1.5, ScriptEventKind::Press, Key::None, {}, "/HUDS/Huds/MenuDefault/Play"},
        {"1.5 press /HUDS/Menu Default/Play ", 1.5, ScriptEventKind::Press, Key::None, {}, "/HUDS/Menu Default/Play"},
        {"3.0 pointer down 640 360", 3.0, ScriptEventKind::PointerDown, Key::None, {640, 360}, ""},
        {"3.1 pointer move 700.5 -2", 3.1, ScriptEventKind::PointerMove, Key::None, {700.5f, -2}, ""},
        {"3.2 move 10 20", 3.2, ScriptEventKind::PointerMove, Key::None, {10, 20}, ""},
        {"3.3 up 10 20", 3.3, ScriptEventKind::PointerUp, Key::None, {10, 20}, ""},
        {"30 quit", 30.0, ScriptEventKind::Quit, Key::None, {}, ""},
        {"1e1 quit", 10.0, ScriptEventKind::Quit, Key::None, {}, ""},
        {"2.0 key down UpArrow        # hold a key ...", 2.0, ScriptEventKind::KeyDown, Key::UpArrow, {}, ""},
        {"1.5 press /HUDS/Huds/MenuDefault/Play    # click it", 1.5, ScriptEventKind::Press, Key::None, {},
         "/HUDS/Huds/MenuDefault/Play"},
        {"3.2 pointer move 700 360\t# (also: move X Y)", 3.2, ScriptEventKind::PointerMove, Key::None, {700, 360}, ""},
        {"30 quit #", 30.0, ScriptEventKind::Quit, Key::None, {}, ""},
        {"12 screenshot /tmp/shots/noon one.png", 12.0, ScriptEventKind::Screenshot, Key::None, {}, "/tmp/shots/noon one.png"},
    };
    for (const Case& c : cases) {
        const InputScript script = InputScript::parse(std::string("# header\n\n") + c.line + "\n", "t.txt");
        // The two ASSERTs end the test before events[0] is read from an empty list.
        ASSERT_TRUE(script.ok()) << c.line << ": " << (script.errors.empty() ? "" : script.errors[0]);
        ASSERT_EQ(script.events.size(), 1u) << c.line;
        const auto& e = script.events[0];
        EXPECT_DOUBLE_EQ(e.time, c.time) << c.line;
        EXPECT_EQ(e.kind, c.kind) << c.line;
        EXPECT_EQ(e.key, c.key) << c.line;
        EXPECT_EQ(e.position, c.position) << c.line;
        EXPECT_EQ(e.path, c.path) << c.line;
        EXPECT_EQ(e.line, 3) << c.line;
    }
    // Tested apart from the table because its distance lands in metres, which Case has no column
    // for.
    const InputScript jump = InputScript::parse("14 jump 450.5 # onto the route\n", "t.txt");
    ASSERT_EQ(jump.events.size(), 1u);
    EXPECT_EQ(jump.events[0].kind, ScriptEventKind::Jump);
    EXPECT_DOUBLE_EQ(jump.events[0].metres, 450.5);
}

TEST_F(InputScriptTest, BadLinesNameFileLineAndFault) {
    struct Case {
        const char* text;
        const char* message;  // expected in the one error
    };
    const Case cases[] = {
        {"1 key down Up\n", "run.txt:1: unknown key name 'Up'"},
        {"# c\nabc key down A\n", "run.txt:2: bad number 'abc' for time"},
        {"1 key press A\n", "run.txt:1: key action must be down or up"},
        {"1 key down\n", "run.txt:1: missing key name"},
        {"1 key down A B\n", "run.txt:1: unexpected 'B'"},
        {"5 quit\n\n2 quit\n", "run.txt:3: time 2 goes backwards (previous event at 5)"},
        {"-1 quit\n", "run.txt:1: negative time"},
        {"nan quit\n", "run.txt:1: bad number 'nan'"},
        {"1 pointer down 640\n", "run.txt:1: missing y"},
        {"1 pointer down 640 3x\n", "run.txt:1: bad number '3x' for y"},
        {"1 pointer drag 1 2\n", "run.txt:1: pointer action must be down, move or up"},
        {"1 press\n", "run.txt:1: missing object path"},
        {"1 press HUDS/Play\n", "run.txt:1: object path must start with '/'"},
        {"1 dance\n", "run.txt:1: unknown event 'dance'"},
        {"1 jump\n", "run.txt:1: missing metres"},
        {"1 jump -5\n", "run.txt:1: negative distance for jump"},
        {"1 jump 5 m\n", "run.txt:1: unexpected 'm'"},
        {"1\n", "run.txt:1: missing event after the time"},
    };
    for (const Case& c : cases) {
        // Without this the error count would add up over the rows and the check for exactly 1
        // would fail from the second row on.
        engine::Log::clear();
        const InputScript script = InputScript::parse(c.text, "run.txt");
        ASSERT_EQ(script.errors.size(), 1u) << c.text;
        // A substring search, so the error may carry more text around the expected part.
        EXPECT_NE(script.errors[0].find(c.message), std::string::npos) << script.errors[0];
        EXPECT_EQ(engine::Log::errorCount(), 1u) << c.text;
        EXPECT_TRUE(engine::Log::contains(c.message)) << c.text;
    }
}

TEST_F(InputScriptTest, BadLineIsLeftOutAndTheRestKept) {
    const InputScript script = InputScript::parse("1 key down W\n2 key down Nope\n3 key up W\n", "run.txt");
    EXPECT_FALSE(script.ok());
    ASSERT_EQ(script.events.size(), 2u);
    EXPECT_EQ(script.events[1].line, 3);
}

TEST_F(InputScriptTest, MissingFileOrAFolderIsAnErrorNamingIt) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    // The two paths fail in different ways: the first does not exist, the second exists but is a
    // folder.
    for (const std::string& path : {std::string("/nonexistent/drive.txt"), folder}) {
        engine::Log::clear();
        const InputScript script = InputScript::load(path);
        EXPECT_FALSE(script.ok()) << path;
        EXPECT_TRUE(engine::Log::contains(path)) << path;
    }
    // The log is cleared at the top of each pass, so what is left here comes from the last path,
    // the folder.
    EXPECT_TRUE(engine::Log::contains("is a folder"));
}

TEST_F(InputScriptTest, LoadsFromFile) {
    const auto path = std::filesystem::temp_directory_path() / "haulier_input_script_test.txt";
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // load opens it. The \r\n endings check that a carriage return does not stick to the last
    // word, as in "quit\r".
    std::ofstream(path) << "0.5 key down Space\r\n1 quit\r\n";
    const InputScript script = InputScript::load(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(script.ok());
    EXPECT_EQ(script.events.size(), 2u);
}

TEST_F(InputScriptTest, ScriptedDeliveryHappensAtTheRightFrames) {
    // Two events share the time 1.0, which is allowed: only a smaller time than the previous one
    // goes backwards.
    const InputScript script = InputScript::parse(
        "0 key down UpArrow\n"
        "0.5 press /HUDS/Huds/MenuDefault/Play\n"
        "1.0 key up UpArrow\n"
        "1.0 pointer down 640 360\n"
        "1.05 pointer up 650 360\n"
        "2 quit\n",
        "drive.txt");
    ASSERT_TRUE(script.ok());
    engine::ScriptedInputBackend backend(script);
    engine::Input input;
    const float dt = 1.0f / 60.0f;
    int pressFrame = -1, upFrame = -1, pointerFrame = -1, pointerUpFrame = -1, quitFrame = -1;
    // Ends at the frame that delivers quit. The cap of 200 keeps a quit that never arrives from
    // looping for ever, and quitFrame then stays -1 and fails below.
    for (int frame = 0; frame < 200 && quitFrame < 0; ++frame) {
        input.beginFrame(dt);
        // Summed the way a game loop would, to show the tolerance absorbs the rounding.
        double now = 0.0;
        for (int i = 0; i < frame; ++i) now += dt;
        // Press and quit are picked out of the returned commands, while key and pointer events are
        // seen through their effect on input.
        for (const auto& command : backend.deliver(now, input)) {
            if (command.kind == ScriptEventKind::Press) {
                pressFrame = frame;
                EXPECT_EQ(command.path, "/HUDS/Huds/MenuDefault/Play");
            }
            if (command.kind == ScriptEventKind::Quit) quitFrame = frame;
        }
        // Down and up edges belong to one frame, so they are read after endFrame has closed it and
        // before the next beginFrame.
        input.endFrame();
        if (frame == 0) {
            EXPECT_TRUE(input.wentDown(Key::UpArrow));
        }
        if (input.wentUp(Key::UpArrow)) upFrame = frame;
        if (input.wentDown(Key::Mouse0)) pointerFrame = frame;
        if (input.wentUp(Key::Mouse0)) pointerUpFrame = frame;
    }
    // At 60 frames a second an event at time t is due at frame t * 60: 0.5 gives 30, 1.0 gives 60,
    // 1.05 gives 63 and 2 gives 120.
    EXPECT_EQ(pressFrame, 30);
    EXPECT_EQ(upFrame, 60);
    EXPECT_EQ(pointerFrame, 60);
    EXPECT_EQ(pointerUpFrame, 63);
    // The release at 650 360 also moves the pointer, so its position replaces the 640 360 of the
    // press.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(650, 360));
    EXPECT_EQ(quitFrame, 120);
    EXPECT_TRUE(backend.finished());
}
