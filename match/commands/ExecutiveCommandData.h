/*
 * Carries the president's choices and their outcomes as records that hold data and apply no effect
 * themselves. For special election, inspection and execution, a wait record lists the players who
 * may be chosen and an announce record reports the one picked. Ids are plain integers, and the
 * policy cards come from the engine's own model type. Time members are named utcTime in some
 * records and spentTime in others, and the wire key follows the member, so check the name before
 * copying a listing.
 */
#pragma once
// Records of the board powers: special election, inspections, execution.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/engine/PolicyStateModels.h"

namespace BoardGame::Command {

class WaitForSpecialElectionCommandData : public CommandDataOf<WaitForSpecialElectionCommandData> {
public:
    int presidentId = 0;
    // Candidates as the sender worked them out; an empty list is a valid value of this record and
    // reads as nobody to choose.
    std::vector<int> availablePlayerForSpecialElection{};
    DateTime utcTime{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("presidentId", s.presidentId);
        v("availablePlayerForSpecialElection", s.availablePlayerForSpecialElection);
        v("utcTime", s.utcTime);
    }
};

class AnnounceSpecialElectionCommandData : public CommandDataOf<AnnounceSpecialElectionCommandData> {
public:
    int SelectedPlayerForSpecialElection = 0;
    int presidentId = 0;
    DateTime spentTime{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        // This key begins with a capital while the two below do not. JSON keys are case-sensitive,
        // so the spelling has to match exactly on both ends.
        v("SelectedPlayerForSpecialElection", s.SelectedPlayerForSpecialElection);
        v("presidentId", s.presidentId);
        v("spentTime", s.spentTime);
    }
};

class AnnounceTop3StorageCardsToPresidentCommandData : public CommandDataOf<AnnounceTop3StorageCardsToPresidentCommandData> {
public:
    int presidentId = 0;
    // The vector sets no length, so the three in the class name depends on whoever fills it; a
    // reader should go by the size it receives. Card order is kept, because a JSON array is
    // ordered.
    std::vector<Logic::PolicyCardModel> cardsToBeInspected{};
    DateTime utcTime{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("presidentId", s.presidentId);
        v("cardsToBeInspected", s.cardsToBeInspected);
        v("utcTime", s.utcTime);
    }
};

class WaitForSelectPlayerForInspectCommandData : public CommandDataOf<WaitForSelectPlayerForInspectCommandData> {
public:
    std::vector<int> availablePlayer{};
    int presidentId = 0;
    DateTime utcTime{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("availablePlayer", s.availablePlayer);
        v("presidentId", s.presidentId);
        v("utcTime", s.utcTime);
    }
};

class AnnounceSelectedPlayerForInspectCommandData : public CommandDataOf<AnnounceSelectedPlayerForInspectCommandData> {
public:
    int selectedPlayerId = 0;
    int presidentId = 0;
    // A plain int, not an enum: the record gives the number no meaning or range, so sender and
    // reader must agree on both. Zero is also what an unfilled record holds.
    int selectedPlayerPartyType = 0;
    DateTime spentTime{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("selectedPlayerId", s.selectedPlayerId);
        v("presidentId", s.presidentId);
        v("selectedPlayerPartyType", s.selectedPlayerPartyType);
        v("spentTime", s.spentTime);
    }
};

class WaitForPresidentDeclaresPlayerPartyTypeCommandData : public CommandDataOf<WaitForPresidentDeclaresPlayerPartyTypeCommandData> {
public:
    int presidentId = 0;
    // Named spentTime here, while the other three wait records in this header use utcTime.
    DateTime spentTime{};
    int selectedPlayerForInspect = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("presidentId", s.presidentId);
        v("spentTime", s.spentTime);
        v("selectedPlayerForInspect", s.selectedPlayerForInspect);
    }
};

class AnnounceInspectPlayerCommandData : public CommandDataOf<AnnounceInspectPlayerCommandData> {
public:
    int playerId = 0;
    // Held as a bare int like selectedPlayerPartyType above, but under another key, so code that
    // handles both records must read each by its own name.
    int playerGroupType = 0;
    DateTime utcTime{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerId", s.playerId);
        v("playerGroupType", s.playerGroupType);
        v("utcTime", s.utcTime);
    }
};

class WaitForExecutePlayerCommandData : public CommandDataOf<WaitForExecutePlayerCommandData> {
public:
    DateTime utcTime{};
    int presidentId = 0;
    std::vector<int> avaiableplayer{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("utcTime", s.utcTime);
        v("presidentId", s.presidentId);
        // The key is all lower case and spelled unlike availablePlayer in the inspection record.
        // It is the wire name, so it has to stay as it is even if the member is renamed.
        v("avaiableplayer", s.avaiableplayer);
    }
};

class AnnounceExecuteCommandData : public CommandDataOf<AnnounceExecuteCommandData> {
public:
    // The one value this record adds to the base fields; it names no president, unlike the wait
    // record before it.
    int executedPlayerId = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("executedPlayerId", s.executedPlayerId);
    }
};

}  // namespace BoardGame::Command
