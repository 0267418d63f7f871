/*
 * On start, looks up the networked-object component beside it and builds the new name from its
 * owner number, so 3 gives "ActorNumber 3"; without one the name stays.
 */
#include "devtools/dev/scenes/ChangeName.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/room/RoomNetworkedObject.h"

namespace Devtools::Dev {

void ChangeName::Start()
{
    auto* networked = GetGameObject().GetComponent<Platform::Room::RoomNetworkedObject>();
    if (!networked) {
        Platform::Debug::LogError("[ChangeName]: " + GetGameObject().Name() + " has no networked-object component");
        return;
    }
    GetGameObject().SetName("ActorNumber " + std::to_string(networked->OwnerActorNumber()));
}

}  // namespace Devtools::Dev
