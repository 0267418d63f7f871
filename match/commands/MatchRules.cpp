#include "match/commands/MatchRules.h"

#include "match/commands/nightday/NightDayMatch.h"
#include "match/commands/policy/PolicyCardMatch.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/MatchNetworkModelBase.h"

namespace BoardGame::Logic {

namespace {

// A client asks for the host's whole state the way a rejoining client does: the game server
// answers the rejoin request by asking the host for the game data of that seat.
std::function<void()> RejoinRequest(GameModel& model)
{
    return [&model] {
        constexpr int kRejoin = 198;
        if (model.matchNetworkModel)
            model.matchNetworkModel->SendToHost(kRejoin, std::to_string(model.playerController->localPlayerId));
    };
}

}  // namespace

int RegisteredExtraSpeechPurchaseLimit()
{
    auto consumer = Foundation::ServiceLocator::TryFind<IInGameItemConsumer>();
    return consumer ? consumer->GetExtraSpeechPurchaseLimit() : 1;
}

std::unique_ptr<IMatchRules> MakeMatchRules(GameModel& model, const MatchRulesSettings& settings)
{
    if (settings.ruleSet == MatchRuleSet::PolicyCard) {
        PolicyCardSettings policy;
        policy.logicData = settings.logicData;
        policy.gameConfig = settings.gameConfig;
        policy.players = settings.players;
        policy.users = settings.users;
        policy.extraSpeechPurchaseLimit = settings.extraSpeechPurchaseLimit;
        policy.vetoEnabled = settings.vetoEnabled;
        auto match = std::make_unique<PolicyCardMatch>(model, std::move(policy));
        match->requestHostState = RejoinRequest(model);
        return match;
    }
    // The night-and-day set-up reads the table from the model.
    model.SetPlayers(settings.players);
    NightDaySettings nightDay;
    nightDay.gameConfig = settings.gameConfig;
    nightDay.resultsTransferer = settings.resultsTransferer;
    auto match = std::make_unique<NightDayMatch>(model, std::move(nightDay));
    match->requestHostState = RejoinRequest(model);
    return match;
}

}  // namespace BoardGame::Logic
