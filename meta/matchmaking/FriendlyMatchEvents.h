/*
 * Declares the friendly lobby's events as types deriving from Foundation::Event, most of them
 * empty signals and one carrying a user id.
 */
#pragma once
// The friendly lobby's game events.
#include <string>
#include <string_view>
#include <utility>

#include "foundation/BasicEventManager.h"

namespace Features::LayerTwo::FriendlyMatchJoinflow {

// The #Name part turns the type's name into text, so OnLobbyIsFull gets a FullName ending in
// ".OnLobbyIsFull"; renaming an event renames that string too.
#define PV_FRIENDLY_EVENT(Name)                                                                  \
    struct Name : ::Foundation::Event<Name> {                                                    \
        static constexpr std::string_view FullName = "Features.LayerTwo.FriendlyMatchJoinflow." #Name; \
    };

PV_FRIENDLY_EVENT(OnLobbyCreatedEvent)
PV_FRIENDLY_EVENT(OnCanJoinToLobbyEvent)
PV_FRIENDLY_EVENT(OnLobbyIsFull)
PV_FRIENDLY_EVENT(onLobbyNotFound)
PV_FRIENDLY_EVENT(OnPhotonConnectedToMaster)
PV_FRIENDLY_EVENT(OnInLobbyPlayersUpdated)
PV_FRIENDLY_EVENT(OnStartMatch)
PV_FRIENDLY_EVENT(OnLobbyClosedEvent)
PV_FRIENDLY_EVENT(OnSelectFriend)
PV_FRIENDLY_EVENT(OnLobbyDeletion)
PV_FRIENDLY_EVENT(OwnerClosedLobby)
PV_FRIENDLY_EVENT(OnFriendlyMatchStart)
#undef PV_FRIENDLY_EVENT

struct OnPlayerLeftLobby : ::Foundation::Event<OnPlayerLeftLobby> {
    static constexpr std::string_view FullName = "Features.LayerTwo.FriendlyMatchJoinflow.OnPlayerLeftLobby";
    // The id is taken by value and moved in, so the event owns its text and does not depend on the
    // sender's string.
    explicit OnPlayerLeftLobby(std::string id) : userId(std::move(id)) {}
    std::string userId;
};

}  // namespace Features::LayerTwo::FriendlyMatchJoinflow
