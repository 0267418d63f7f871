#pragma once
// A state model that is backed up and restored by the game-state data manager. ReadState
// overwrites this object's fields in place, so that controllers holding a reference to the live
// model stay connected; what is not serialised (callbacks, listeners) is kept.
#include <string>

#include <nlohmann/json.hpp>

namespace BoardGame::Logic {

using Json = nlohmann::ordered_json;

class IGameStateData {
public:
    virtual ~IGameStateData() = default;
    virtual std::string GetId() const = 0;
    virtual void WriteState(Json& out) const = 0;
    // Throws (nlohmann or std exceptions) on a missing or wrongly typed field.
    virtual void ReadState(const Json& in) = 0;
};

// Refreshed after a restore.
class IGameStateUpdater {
public:
    virtual ~IGameStateUpdater() = default;
    virtual void UpdateState() = 0;
};

}  // namespace BoardGame::Logic
