/*
 * Reads the developer configuration from JSON over a set of built-in defaults. Load starts from a
 * default-built object and overwrites a field only when its key is present and converts, so a
 * partial file is valid. Sections are read independently, and a bad value in one leaves the others
 * intact.
 */
#include "devtools/dev/DeveloperSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"

namespace Devtools::Dev {

namespace {

using nlohmann::json;

template <typename T>
void Read(const json& object, const char* key, T& into) {
    // A section that is present but not an object, such as "console": 5, ends here and keeps its
    // defaults without a log line.
    if (!object.is_object()) return;
    auto it = object.find(key);
    if (it == object.end()) return;
    try {
        // The conversion throws before the assignment, so a failed read leaves the default.
        // Numbers convert freely: a port of 7350.5 is read as 7350.
        into = it->get<T>();
    } catch (const std::exception&) {
        Platform::Debug::LogError(std::string("[DeveloperSettings]: ") + key + " has the wrong type; kept its default");
    }
}

void ReadServer(const json& o, GameServerSettings& s) {
    Read(o, "scheme", s.scheme);
    Read(o, "host", s.host);
    Read(o, "port", s.port);
    Read(o, "serverKey", s.serverKey);
}

}  // namespace

std::string DeveloperSettings::DefaultFile() {
    if (const char* file = std::getenv("PARDAVEL_DEV_CONFIG")) return file;
#ifdef PARDAVEL_DEV_ASSETS_DIR
    return std::string(PARDAVEL_DEV_ASSETS_DIR) + "/DeveloperSettings.json";
#else
    return "devtools/dev/assets/DeveloperSettings.json";
#endif
}

DeveloperSettings DeveloperSettings::Load(const std::string& file) {
    DeveloperSettings s;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON gives a discarded value, which is not an object. An empty file
    // therefore takes the same path as a missing one.
    const json j = json::parse(text.str(), nullptr, false);
    if (!in || !j.is_object()) {
        Platform::Debug::LogError("[DeveloperSettings]: cannot read " + file + "; using the defaults");
        return s;
    }
    const json console = j.value("console", json::object());
    Read(console, "isEnabled", s.consoleEnabled);
    Read(console, "typeNameOfOptionsDefinitionsToExclude", s.excludedOptionTypes);
    const json voice = j.value("voice", json::object());
    Read(voice, "server", s.voice.server);
    Read(voice, "domain", s.voice.domain);
    Read(voice, "issuer", s.voice.issuer);
    Read(voice, "secretKey", s.voice.secretKey);
    Read(voice, "userId", s.voice.userId);
    ReadServer(j.value("testGameServer", json::object()), s.testGameServer);
    ReadServer(j.value("logicGameServer", json::object()), s.logicGameServer);
    const json room = j.value("roomSandbox", json::object());
    Read(room, "roomName", s.roomSandbox.roomName);
    Read(room, "lobbyName", s.roomSandbox.lobbyName);
    Read(room, "voiceServerAddress", s.roomSandbox.voiceServerAddress);
    Read(room, "voiceServerPort", s.roomSandbox.voiceServerPort);
    Read(j, "dataFolder", s.dataFolder);
    return s;
}

}  // namespace Devtools::Dev
