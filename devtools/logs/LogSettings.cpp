/*
 * Builds the log settings in layers: built-in defaults, then the JSON text, then the environment's
 * key. Load passes the file's text to FromJsonText, and does so with an empty object when the file
 * cannot be opened, so the environment is consulted either way. Bad input is logged and leaves
 * defaults in place.
 */
#include "devtools/logs/LogSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"

namespace Devtools {

namespace {

template <typename T>
void Read(const nlohmann::json& object, const char* key, T& into) {
    auto it = object.find(key);
    // An absent key is normal and keeps the default silently; a value that does not convert is
    // logged, and the other fields are still read.
    if (it == object.end()) return;
    try {
        into = it->get<T>();
    } catch (const std::exception&) {
        Platform::Debug::LogError(std::string("[LogSettings]: ") + key + " has the wrong type; kept its default");
    }
}

}  // namespace

std::string LogSettings::DefaultFile() {
#ifdef PARDAVEL_DEVTOOLS_ASSETS_DIR
    return std::string(PARDAVEL_DEVTOOLS_ASSETS_DIR) + "/LogSettings.json";
#else
    return "devtools/assets/LogSettings.json";
#endif
}

LogSettings LogSettings::FromJsonText(const std::string& text) {
    LogSettings s;
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object;
    // broken text and valid JSON of another kind thus take the same branch.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Platform::Debug::LogError("[LogSettings]: the settings are not a JSON object; using the defaults");
    } else {
        const auto collector = json.value("log_collector", nlohmann::json::object());
        const auto saver = json.value("log_saver", nlohmann::json::object());
        if (collector.is_object()) {
            Read(collector, "log_encryption_key", s.collector.log_encryption_key);
            Read(collector, "characters", s.collector.characters);
            Read(collector, "thisSceneName", s.collector.thisSceneName);
            Read(collector, "codeLength", s.collector.codeLength);
        }
        if (saver.is_object()) {
            Read(saver, "isActive", s.saver.isActive);
            // The enum is read through an int that starts at the default, so a missing or mistyped
            // value casts back to that default.
            int length = int(s.saver.logLength);
            Read(saver, "logLength", length);
            s.saver.logLength = LogLength(length);
            Read(saver, "batchSize", s.saver.batchSize);
        }
    }
    // Stands outside the branches and comes last, so it wins over the file even when the JSON was
    // unusable.
    if (const char* key = std::getenv("PARDAVEL_LOG_KEY")) s.collector.log_encryption_key = key;
    return s;
}

LogSettings LogSettings::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Platform::Debug::LogError("[LogSettings]: cannot read " + file + "; using the defaults");
        return FromJsonText("{}");
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromJsonText(text.str());
}

}  // namespace Devtools
