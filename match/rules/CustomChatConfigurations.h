#pragma once
// Give the in-match chat services the current match's identifier: the matchmaker's match id
// cut before ".nakama". The chat services are configured through the configuration manager
// under the two service interfaces below.
#include <functional>
#include <string>
#include <string_view>

#include "foundation/ConfigurationManager.h"

namespace BoardGame::Logic {

// What the chat services offer their configurations.
class IChatActivationManagementService {
public:
    virtual ~IChatActivationManagementService() = default;
    virtual void SetMatchId(const std::string& matchId) = 0;
};
class IChatCommunicationManagementService {
public:
    virtual ~IChatCommunicationManagementService() = default;
    virtual void SetMatchId(const std::string& matchId) = 0;
};

// The part of a match id before the first ".nakama"; the whole id when it has none.
std::string MatchUuidOf(std::string_view matchId);

// The current match id of the game-server matchmaker; it may throw when there is none.
using MatchIdSource = std::function<std::string()>;

class CustomChatActivationManagementConfiguration
    : public Foundation::ScriptableConfigurationFor<IChatActivationManagementService> {
public:
    explicit CustomChatActivationManagementConfiguration(MatchIdSource source = nullptr) : matchIdSource(std::move(source)) {}
    // Any failure is logged and leaves the service unchanged.
    void Configure(IChatActivationManagementService& service) override;
    MatchIdSource matchIdSource;
};

class CustomChatCommunicationManagementConfiguration
    : public Foundation::ScriptableConfigurationFor<IChatCommunicationManagementService> {
public:
    explicit CustomChatCommunicationManagementConfiguration(MatchIdSource source = nullptr)
        : matchIdSource(std::move(source))
    {
    }
    void Configure(IChatCommunicationManagementService& service) override;
    MatchIdSource matchIdSource;
};

}  // namespace BoardGame::Logic
