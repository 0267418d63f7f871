#pragma once
// Sends the match statistics record to the game server as match state 6969, to the whole
// match. Every client holds the record (the finish command carries it), but only the host
// sends it, once: the server counts achievements per message received.
#include <functional>
#include <string>

#include "foundation/JsonSerializer.h"
#include "match/rules/MatchStatsData.h"

namespace EssentialServices::Network {
class IMessageTransferer;
}

namespace BoardGame::Logic {

class MatchStatsDataController {
public:
    static constexpr int MatchStatsOpCode = 6969;

    // isLocalPlayerHost is asked at send time, so a host change before the end is honoured.
    MatchStatsDataController(EssentialServices::Network::IMessageTransferer* transferer,
                             std::function<bool()> isLocalPlayerHost);

    // False (logged) when this agent is not the host, has already sent this match's record,
    // or has no connection.
    bool SendMatchResults(const MatchStatsData& matchStatsData);
    // The record as the game model stores it; a record that does not read back is refused.
    bool SendMatchResults(const Foundation::Json& matchStatsData);

    bool HasSent() const { return sent_; }

private:
    EssentialServices::Network::IMessageTransferer* transferer_;
    std::function<bool()> isLocalPlayerHost_;
    bool sent_ = false;
};

}  // namespace BoardGame::Logic
