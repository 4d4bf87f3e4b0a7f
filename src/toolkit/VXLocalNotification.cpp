/*
 * Keeps reminders as a JSON array in the preferences and shows them once their time has come.
 * Sending, cancelling and showing each read the whole list, change it and write it back, so no
 * second copy in memory can drift from it. start renews the weekly reminder before its first look
 * for due ones, and update repeats that look about once a second. Scheduling and checking use the
 * same deviceClock, which keeps their times comparable.
 */
#include "toolkit/VXLocalNotification.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/services/NotificationService.h"

using namespace engine;
using json = nlohmann::json;

namespace {
constexpr const char* kProductName = "Haulier";
constexpr std::int64_t kHeadlessEpochMs = 1'800'000'000'000;
}  // namespace

// Returns a reference to the stored function, so assigning to it replaces the clock for scheduling
// and checking alike. By default a headless engine 2.5 seconds after start-up reads 1800000002500;
// otherwise the system clock is used.
std::function<std::int64_t()>& VXLocalNotification::deviceClock() {
    static std::function<std::int64_t()> clock = [] {
        if (!Engine::exists() || Engine::current().headless())
            return kHeadlessEpochMs + static_cast<std::int64_t>(Engine::exists() ? Engine::current().time().realtimeSinceStartup * 1000.0 : 0.0);
        using namespace std::chrono;
        return static_cast<std::int64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    };
    return clock;
}

std::vector<VXLocalNotification::Scheduled> VXLocalNotification::scheduled() const {
    std::vector<Scheduled> list;
    const std::string text = Engine::current().prefs().getString(kScheduledKey, "");
    if (text.empty()) return list;
    // Exceptions are off here: malformed text gives a discarded value, which is not an array and
    // so takes the error path below.
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        Log::error(std::string("preference ") + kScheduledKey + " is not a list of notifications; dropping it");
        return list;
    }
    for (const json& n : doc) {
        if (!n.is_object() || !n.contains("id") || !n["id"].is_number_integer() || !n.contains("due") ||
            !n["due"].is_number_integer()) {
            Log::error(std::string("preference ") + kScheduledKey + ": a notification without id or due time; skipped");
            continue;
        }
        Scheduled s;
        s.content.id = n["id"].get<std::int32_t>();
        s.dueMs = n["due"].get<std::int64_t>();
        s.content.title = n.value("title", kProductName);
        s.content.message = n.value("message", "");
        // The ticker is not stored because it equals the message. The delay is not stored either,
        // so entries read back have delayMs 0 and only dueMs counts.
        s.content.ticker = s.content.message;
        s.content.activity = n.value("activity", "");
        list.push_back(std::move(s));
    }
    return list;
}

void VXLocalNotification::store(const std::vector<Scheduled>& list) {
    json doc = json::array();
    for (const Scheduled& s : list)
        doc.push_back({{"id", s.content.id}, {"due", s.dueMs}, {"title", s.content.title},
                       {"message", s.content.message}, {"activity", s.content.activity}});
    Prefs& prefs = Engine::current().prefs();
    prefs.setString(kScheduledKey, doc.dump());
    prefs.save();
}

void VXLocalNotification::SendNotification(std::int32_t id, std::int64_t seconds, const std::string& message) {
    NotificationContent c;
    c.id = id;
    c.activity = activityClassName;
    c.delayMs = seconds * 1000;
    c.title = kProductName;
    c.message = message;
    c.ticker = message;
    std::vector<Scheduled> list = scheduled();
    // One entry per id: sending again moves the reminder to its new time and text instead of
    // adding a second one.
    std::erase_if(list, [id](const Scheduled& s) { return s.content.id == id; });
    // The delay becomes an absolute time, so it survives a restart: 604800 seconds are 604800000
    // ms added to the clock.
    list.push_back({c, deviceClock()() + c.delayMs});
    store(list);
}

void VXLocalNotification::CancelNotification(std::int32_t id) {
    std::vector<Scheduled> list = scheduled();
    const auto before = list.size();
    std::erase_if(list, [id](const Scheduled& s) { return s.content.id == id; });
    // Nothing is written when the id was not in the list.
    if (list.size() != before) store(list);
}

int VXLocalNotification::showDue() {
    std::vector<Scheduled> list = scheduled();
    const std::int64_t now = deviceClock()();
    int shown = 0;
    std::vector<Scheduled> waiting;
    for (Scheduled& s : list) {
        // A reminder due exactly now is shown; only later ones go on waiting.
        if (s.dueMs > now) {
            waiting.push_back(std::move(s));
            continue;
        }
        NotificationService::current().show(s.content.title, s.content.message);
        ++shown;
    }
    // Without this write the reminders just shown would appear again at the next check.
    if (shown > 0) store(waiting);
    return shown;
}

void VXLocalNotification::start() {
    Prefs& prefs = Engine::current().prefs();
    if (prefs.getInt("WEEKLY_NOTIFICATION", 0) != 3) {
        prefs.setInt("WEEKLY_NOTIFICATION", 1);
    } else {
        // Each start puts the weekly reminder a full week ahead. This runs before showDue, so one
        // already overdue is replaced and not shown.
        CancelNotification(WEEKLY_NOTIFICATION);
        SendNotification(WEEKLY_NOTIFICATION, 604800, "Are you ready to FUN? Come back and play NOW!");
    }
    showDue();
}

void VXLocalNotification::update() {
    // Once a second is soon enough for a reminder and keeps the store out of the frame.
    nextCheck_ -= time().unscaledDeltaTime;
    if (nextCheck_ > 0.0f) return;
    // The counter begins at zero, so the first update checks at once. It is set, not added to, so
    // a long frame leads to one check and not to several.
    nextCheck_ = 1.0f;
    showDue();
}
