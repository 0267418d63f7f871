#pragma once
#include <chrono>
#include <string>
#include <utility>

class DateTimeTool {
public:
    // (date label, "HH : MM") of a chat row in the Persian calendar, by the local calendar day
    // (UTC plus utcOffsetMinutes): "امروز", "دیروز", the weekday within a week, else y/m/d.
    static std::pair<std::string, std::string> ConvertDateForChatMessage(
        std::chrono::system_clock::time_point date, std::chrono::system_clock::time_point now,
        int utcOffsetMinutes);
    // The same on the platform's UTC clock and the device's time zone.
    static std::pair<std::string, std::string> ConvertDateForChatMessage(std::chrono::system_clock::time_point date);
};
