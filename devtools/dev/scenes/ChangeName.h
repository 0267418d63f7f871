#pragma once
// Developer builds only: names a networked object of the room transport after its owner,
// "ActorNumber {0}", when it starts.
#include "platform/core/GameObject.h"

namespace Devtools::Dev {

class ChangeName : public Platform::Component {
protected:
    void Start() override;
};

}  // namespace Devtools::Dev
