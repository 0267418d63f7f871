#pragma once
// A game object shared through the room service: it knows the actor that owns it.
#include "platform/core/GameObject.h"

namespace Platform::Room {

class RoomNetworkedObject : public Component {
public:
    explicit RoomNetworkedObject(int ownerActorNumber = 0) : ownerActorNumber_(ownerActorNumber) {}
    int OwnerActorNumber() const { return ownerActorNumber_; }
    void SetOwnerActorNumber(int actor) { ownerActorNumber_ = actor; }

private:
    int ownerActorNumber_;
};

}  // namespace Platform::Room
