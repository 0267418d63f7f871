/*
 * Turns the match statistics record into JSON text and sends it once, from the host. The JSON
 * overload reads a stored record back and passes it to the typed one, so the host, repeat and
 * connection checks live in one place.
 */
#include "match/rules/MatchStatsDataController.h"

#include <optional>
#include <vector>

#include "match/engine/IMessageTransferer.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

// The transferer is not owned and must outlive the controller; null is accepted and refused only
// when sending.
MatchStatsDataController::MatchStatsDataController(EssentialServices::Network::IMessageTransferer* transferer,
                                                   std::function<bool()> isLocalPlayerHost)
    : transferer_(transferer), isLocalPlayerHost_(std::move(isLocalPlayerHost))
{
}

bool MatchStatsDataController::SendMatchResults(const MatchStatsData& matchStatsData)
{
    // The empty test must come first, since calling an empty std::function throws. Without a
    // callback the agent counts as not the host.
    if (!isLocalPlayerHost_ || !isLocalPlayerHost_()) {
        Debug::Log("[MatchStatsDataController] not the host; match results left to the host");
        return false;
    }
    if (sent_) {
        Debug::LogWarning("[MatchStatsDataController] match results already sent; not sent again");
        return false;
    }
    if (!transferer_) {
        Debug::LogError("[MatchStatsDataController] no game-server connection; match results not sent");
        return false;
    }
    Debug::Log("[MatchStatsDataController] match_status: " + std::to_string(matchStatsData.match_status));
    Foundation::Json json = Foundation::Json::object();
    matchStatsData.ToJson(json);
    std::string text = json.dump();
    Debug::Log("[MatchStatsDataController] " + text);
    transferer_->SendToLogicalIds(MatchStatsOpCode, text, std::nullopt);
    // Set only after the send, so a call refused above can be tried again, for example once this
    // agent has become host. Nothing resets the flag, so the next match needs a new controller.
    sent_ = true;
    return true;
}

bool MatchStatsDataController::SendMatchResults(const Foundation::Json& matchStatsData)
{
    MatchStatsData record;
    // This runs before the host check, so a malformed record is logged as an error on a client
    // that is not the host too.
    if (!record.FromJson(matchStatsData)) {
        Debug::LogError("[MatchStatsDataController] stored match statistics record is malformed; not sent");
        return false;
    }
    return SendMatchResults(record);
}

}  // namespace BoardGame::Logic
