/*
 * Carries the parts of the policy-game models that need more than a field list: board powers, the
 * boards' JSON, the refresh signal and the round counter with its listeners. Both readers decode
 * into locals first and assign at the end, so a refused snapshot leaves the model as it was.
 * Callbacks are never part of the JSON and stay registered across a restore.
 */
#include "match/engine/PolicyStateModels.h"

#include "platform/core/Debug.h"

namespace BoardGame::Logic {

namespace {

// These names are the keys of the saved boards, so PartyFromName must accept exactly the same
// spellings.
const char* PartyName(PartyType type)
{
    switch (type) {
    case PartyType::Fascist: return "Fascist";
    case PartyType::Liberal: return "Liberal";
    default: return "NoN";
    }
}

// The match is case-sensitive. An unknown name gives no value, which makes the whole restore fail
// rather than drop a board.
std::optional<PartyType> PartyFromName(const std::string& name)
{
    if (name == "Fascist") return PartyType::Fascist;
    if (name == "Liberal") return PartyType::Liberal;
    if (name == "NoN") return PartyType::NoN;
    return std::nullopt;
}

}  // namespace

std::vector<BoardActionType> GameBoard::GetCurrentPolicyActionType() const
{
    // The newest card fills slot count - 1: with three cards enacted, index 2, the third slot.
    // With none the index is -1, and the check below answers an empty list, as it does for slots
    // that have no entry.
    int index = GetEnactedPolicyCount() - 1;
    if (index < 0 || index >= static_cast<int>(boardActions.size())) return {};
    return boardActions[index].actionType;
}

void BoardsModel::ToJson(Json& out) const
{
    Json map = Json::object();
    for (auto& [party, board] : boards) {
        Json b = Json::object();
        board.ToJson(b);
        map[PartyName(party)] = b;
    }
    out["boards"] = map;
    out["pendingBoardActions"] = Command::EncodeValue(pendingBoardActions);
    out["refreshRequested"] = refreshRequested;
    out["playerCount"] = playerCount;
}

bool BoardsModel::FromJson(const Json& in)
{
    if (!in.is_object()) return false;
    std::map<PartyType, GameBoard> readBoards;
    auto found = in.find("boards");
    // An absent or null "boards" is accepted and leaves the model with no boards at all.
    if (found != in.end() && !found->is_null()) {
        if (!found->is_object()) return false;
        for (auto it = found->begin(); it != found->end(); ++it) {
            auto party = PartyFromName(it.key());
            GameBoard board;
            if (!party || !board.FromJson(it.value())) return false;
            readBoards[*party] = std::move(board);
        }
    }
    std::vector<BoardActionType> pending;
    bool refresh = false;
    int count = 0;
    try {
        // The reader reports a bad field by throwing; the catch turns that into the false that
        // callers expect.
        Command::FieldReader r(in, {});
        r("pendingBoardActions", pending);
        r("refreshRequested", refresh);
        r("playerCount", count);
    } catch (const Command::CommandDecodeError&) {
        return false;
    }
    boards = std::move(readBoards);
    pendingBoardActions = std::move(pending);
    refreshRequested = refresh;
    playerCount = count;
    return true;
}

void BoardsModel::SetRefreshRequested(bool value)
{
    refreshRequested = value;
    if (!value) return;
    // The flag is still true while the callback runs and drops only afterwards, so the callback
    // can read it. An empty function is allowed.
    if (onRefresh) onRefresh();
    refreshRequested = false;
}

bool ElectionRoundCounterModel::FromJson(const Json& in)
{
    int counter = 0;
    if (!in.is_object() || !Foundation::JsonSerializer::Read(in, "_governmentCounter", counter)) return false;
    _governmentCounter = counter;
    return true;
}

void ElectionRoundCounterModel::IncrementRound()
{
    ++_governmentCounter;
    // Iterating over a copy lets a listener register or unregister during the call. One removed
    // midway is still called this round; one added waits for the next. The counter already holds
    // the new value.
    auto listeners = listeners_;
    for (auto& [handle, action] : listeners)
        if (action) action();
}

int ElectionRoundCounterModel::RegisterOnIncrement(std::function<void()> action)
{
    // Handles start at 1 and are not reused after an unregister, so an old handle cannot remove a
    // newer listener.
    int handle = nextHandle_++;
    listeners_[handle] = std::move(action);
    return handle;
}

void ElectionRoundCounterModel::UnregisterOnIncrement(int handle) { listeners_.erase(handle); }

}  // namespace BoardGame::Logic
