#pragma once
// Derives the cooldown and return-to-play analytics of the random-match entry from the
// player's stored stamps. Times are the server-corrected UTC clock.
#include "foundation/BasicEventManager.h"
#include "meta/matchmaking/MatchmakingEntryServices.h"

namespace Features::LayerThree::MatchJoinFlow {

class MatchmakingEntryAnalyticsEvents : public Foundation::EventListener {
public:
    // Registers on the event manager of the service locator.
    MatchmakingEntryAnalyticsEvents();
    ~MatchmakingEntryAnalyticsEvents() override;

    void SendMatchmakingCoolDownEvents(const MatchmakingCooldownData& cooldownData);
    void OnMatchmaking();
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;
};

}  // namespace Features::LayerThree::MatchJoinFlow
