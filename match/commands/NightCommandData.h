/*
 * Holds the records that open the night, prompt for actions, echo a selection, close the night and
 * announce the day. Each record is complete in itself: player lists and the day announcement are
 * repeated as separate values instead of being shared. Fields gives a visitor the members in
 * declaration order, each under its own key.
 */
#pragma once
// Records of the night: opening, action prompts and echoes, end of night, new day.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/engine/PlayerRecords.h"

namespace BoardGame::Command {

class HandleNightCommandData : public CommandDataOf<HandleNightCommandData> {
public:
    // WaitForNightActionsCommandData has its own list under the same key; nothing here keeps the
    // two equal, so the sender fills both.
    std::vector<int> inGamePlayerIds{};
    int maxNightActionCount = 0;
    bool resetSpecialData = false;
    // The key is exitedPlayer, not the exitPlayerId of the last-move records, so code that matches
    // keys cannot share one spelling.
    int exitedPlayer = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("inGamePlayerIds", s.inGamePlayerIds);
        v("maxNightActionCount", s.maxNightActionCount);
        v("resetSpecialData", s.resetSpecialData);
        v("exitedPlayer", s.exitedPlayer);
    }
};

class WaitForNightActionsCommandData : public CommandDataOf<WaitForNightActionsCommandData> {
public:
    std::vector<int> inGamePlayerIds{};
    DateTime utcNow{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("inGamePlayerIds", s.inGamePlayerIds);
        v("utcNow", s.utcNow);
    }
};

class UpdateNightActionSelectionCommandData : public CommandDataOf<UpdateNightActionSelectionCommandData> {
public:
    RoleActionsData roleActionsData{};
    DateTime startTime{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("roleActionsData", s.roleActionsData);
        v("startTime", s.startTime);
    }
};

// rolesData is keyed by role name.
class EndOfTheNightCommandData : public CommandDataOf<EndOfTheNightCommandData> {
public:
    RecordObject nightResults{};
    // A map holds one int per role: inserting a role that is already present adds no second entry.
    // Iteration follows the order of the roles, not of insertion.
    std::map<Logic::RoleList, int> rolesData{};
    Logic::DayAnnouncementData dayAnnouncementData{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("nightResults", s.nightResults);
        v("rolesData", s.rolesData);
        v("dayAnnouncementData", s.dayAnnouncementData);
    }
};

class DayAnnouncementCommandData : public CommandDataOf<DayAnnouncementCommandData> {
public:
    // Same type and key as in EndOfTheNightCommandData, but a separate value that has to be filled
    // again for this record.
    Logic::DayAnnouncementData dayAnnouncementData{};
    std::vector<int> deadOfflines{};
    std::vector<int> remianSpeakers{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("dayAnnouncementData", s.dayAnnouncementData);
        v("deadOfflines", s.deadOfflines);
        // Key and member are spelled alike but are independent: renaming the member alone leaves
        // the key that the visitor sees unchanged.
        v("remianSpeakers", s.remianSpeakers);
    }
};

}  // namespace BoardGame::Command
