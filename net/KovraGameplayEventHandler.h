#pragma once
// The match screen's button sounds: every button-press event the screen propagates plays
// its sound through the audio manager.
#include <optional>

#include "foundation/BasicEventManager.h"
#include "ui/SoundType.h"

namespace EssentialServices::Network {

class KovraGameplayEventHandler : public Foundation::EventListener {
public:
    ~KovraGameplayEventHandler() override;

    // Registers with the event manager (the component's start).
    void Start();
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;

    // The sound of a button-press event; none for other events.
    static std::optional<SoundType> SoundFor(const Foundation::GameEvent& gameEvent);
};

}  // namespace EssentialServices::Network
