/*
 * Formats the current local time as fixed-width text of 20 characters, which fits the 32-byte
 * buffer with its terminator.
 */
#include "toolkit/VXSocialUserScore.h"

#include <chrono>
#include <ctime>

std::string VXSocialUserScore::currentLocalDate() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}
