/*
 * Converts lists of texts to JSON array text and back; reading skips items that are not texts, so
 * ["a", 1, "b"] gives a and b.
 */
#include "meta/startup/StartupDataFields.h"

#include "foundation/JsonSerializer.h"

namespace Features::Core::Startup {

std::vector<std::string> ReadStringList(const std::string& stored) {
    std::vector<std::string> out;
    // Exceptions are off, so broken text fails the array check below.
    auto j = Foundation::Json::parse(stored, nullptr, false);
    if (!j.is_array()) return out;
    for (const auto& e : j)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

std::string WriteStringList(const std::vector<std::string>& items) {
    Foundation::Json j = Foundation::Json::array();
    for (const auto& s : items) j.push_back(s);
    return j.dump();
}

}  // namespace Features::Core::Startup
