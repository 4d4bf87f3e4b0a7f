/*
 * Checks that the log, whose state is shared across the process, counts and keeps warnings and
 * errors but not info, even with printing off.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"

using engine::Log;
using engine::LogLevel;

TEST(Log, CountsAndKeepsWarningsAndErrors) {
    Log::clear();
    Log::setPrintLevel(LogLevel::Off);
    Log::info("ignored");
    Log::warning("low fuel");
    Log::error("Missions/x/0: bad key");
    EXPECT_EQ(Log::errorCount(), 1u);
    EXPECT_EQ(Log::warningCount(), 1u);
    EXPECT_TRUE(Log::contains("bad key"));
    EXPECT_FALSE(Log::contains("ignored"));
    Log::clear();
}
