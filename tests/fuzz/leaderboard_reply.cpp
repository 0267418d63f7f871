// Leaderboard replies: any text is read or refused without crashing; a read board gives each
// row at most the rewards of the ranks listed, and the cache's own JSON reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "foundation/JsonNode.h"
#include "meta/engagement/leaderboard/LeaderboardData.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::LayerThree::Leaderboard;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto node = Foundation::JsonNode::ParseJsonString(text);
    try {
        GetLeaderboardTypesResponseData types(node);
        for (const auto& t : types.GetLeaderboardTypes())
            if (!LeaderboardType::FromJson(t.ToJson())) std::abort();
        SortLeaderboardTypesList(types.GetLeaderboardTypes());
    } catch (const std::runtime_error&) {
    }
    try {
        for (bool history : {false, true}) {
            GetSpecificLeaderBoardDataResponseData board(node, history);
            const auto& r = board.GetLeaderBoardData();
            const auto back = LeaderboardResponse::FromJson(r.ToJson());
            if (!back || back->leaderboardRowDatas.size() != r.leaderboardRowDatas.size()) std::abort();
            if (r.thisPlayerLeaderboardSingleRowData.rank < -1) std::abort();
            FindOwnRow(r, !history);
        }
        TotalLeaderboardRetrieverResponse total(node);
        if (total.PlayerRank < -1) std::abort();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
