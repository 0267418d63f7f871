#pragma once
// A state model that is backed up and restored by the game-state data manager. ReadState
// overwrites this object's fields in place, so that controllers holding a reference to the live
// model stay connected; what is not serialised (callbacks, listeners) is kept.
#include <string>

#include "foundation/JsonSerializer.h"

namespace BoardGame::Logic {

using Json = Foundation::Json;

class IGameStateData {
public:
    virtual ~IGameStateData() = default;
    virtual std::string GetId() const = 0;
    virtual void ToJson(Json& out) const = 0;
    // False on a missing or wrongly typed field. The manager rolls back a failed restore, so
    // a model may leave itself half-read when it answers false.
    virtual bool FromJson(const Json& in) = 0;
};

// Refreshed after a restore.
class IGameStateUpdater {
public:
    virtual ~IGameStateUpdater() = default;
    virtual void UpdateState() = 0;
};

}  // namespace BoardGame::Logic
