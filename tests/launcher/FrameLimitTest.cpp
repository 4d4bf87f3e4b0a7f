/*
 * Checks where the frame cap comes from and how it is changed. A cap can be given by the --fps
 * flag, by a number stored in Prefs or by the build target, tried in that order, with 0 meaning
 * uncapped. The first test runs that choice over a table, the second walks the options menu's
 * cycle and then the parsing of the flag.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gameplay/FrameLimitSetting.h"
#include "launcher/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"

using namespace engine;

TEST(FrameLimit, TheFlagWinsOverTheStoredSettingWhichWinsOverTheTarget) {
    struct Case { std::optional<int> flag; std::optional<int> stored; int target; int expected; bool error; };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 60, 60, false},  // desktop build
        {std::nullopt, std::nullopt, 30, 30, false},  // phone build
        {std::nullopt, 120, 60, 120, false},
        {std::nullopt, 0, 30, 0, false},              // stored uncapped
        {0, 30, 60, 0, false},                        // --fps 0 beats the setting
        {45, 120, 30, 45, false},
        {std::nullopt, -7, 60, 60, true},             // damaged store: named, target used
        {std::nullopt, 5000, 30, 30, true},
    };
    for (const Case& c : cases) {
        Log::clear();
        // A new store for each row, so a row without a stored value cannot see the one before it.
        Prefs prefs;
        if (c.stored) prefs.setInt(gameplay::frame_limit::kKey, *c.stored);
        const std::string row = "flag " + (c.flag ? std::to_string(*c.flag) : "-") + " stored " +
                                (c.stored ? std::to_string(*c.stored) : "-");
        EXPECT_EQ(gameplay::frame_limit::effective(c.flag, prefs, c.target), c.expected) << row;
        // Compares both ways: a stored value out of range must be logged under its key, and a good
        // or absent one must not be.
        EXPECT_EQ(Log::contains(gameplay::frame_limit::kKey), c.error) << row;
    }
}

TEST(FrameLimit, TheOptionsStepThroughEveryCapAndBackAndTheFlagIsChecked) {
    int fps = 60;
    std::string seen;
    // As many steps as there are choices, so starting from 60 the walk must end on 60 again.
    for (std::size_t i = 0; i < gameplay::frame_limit::choices().size(); ++i) {
        fps = gameplay::frame_limit::next(fps);
        seen += gameplay::frame_limit::label(fps) + ";";
    }
    EXPECT_EQ(seen, "120 FPS;UNCAPPED;30 FPS;60 FPS;");
    EXPECT_EQ(gameplay::frame_limit::next(47), 30) << "an odd stored value steps to the first choice";

    struct Case { const char* value; std::optional<int> parsed; };
    // 0 is a valid cap, and 1001 is refused for being too large.
    const Case cases[] = {{"0", 0}, {"144", 144}, {"-1", std::nullopt}, {"fast", std::nullopt}, {"1001", std::nullopt}};
    for (const Case& c : cases) {
        std::string error;
        const auto o = launcher::parseCommandLine({"--fps", c.value}, error);
        ASSERT_EQ(o.has_value(), c.parsed.has_value()) << c.value;
        if (o) EXPECT_EQ(o->fps, c.parsed);
        else EXPECT_NE(error.find(c.value), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(launcher::parseCommandLine({"--headless"}, error)->fps.has_value()) << "no flag: the setting decides";
}
