/*
 * Describes its records by key and member pairs in static Fields templates, the same scheme as the
 * speech and voting records. Some of them just wrap a nested type such as DeckModel or
 * DeserterPlayer, so a change to that type's own fields changes the record's text too.
 */
#pragma once
// Records that keep a match consistent: host change, syncs, deserters, emotes.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/engine/PolicyStateModels.h"

namespace BoardGame::Command {

// payload is always an empty object.
class HostRotationCommandData : public CommandDataOf<HostRotationCommandData> {
public:
    // A plain int, not an enumeration, so the type itself doesn't limit it to defined opcodes.
    int refreshOpcode = 0;
    RecordObject payload{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("refreshOpcode", s.refreshOpcode);
        v("payload", s.payload);
    }
};

class SyncDataCommandData : public CommandDataOf<SyncDataCommandData> {
public:
    // Fields passes this on as one string; whatever structure the text has is left to its users.
    std::string backupData{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("backupData", s.backupData);
    }
};

class AnnounceRejoinCompletedCommandData : public CommandDataOf<AnnounceRejoinCompletedCommandData> {
public:
    int rejoinedUser = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("rejoinedUser", s.rejoinedUser);
    }
};

class ShuffleCommandData : public CommandDataOf<ShuffleCommandData> {
public:
    Logic::DeckModel deckModel{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("deckModel", s.deckModel);
    }
};

class CalculateDeserterPlayersCommandData : public CommandDataOf<CalculateDeserterPlayersCommandData> {
public:
    std::vector<DeserterPlayer> deserterPlayers{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("deserterPlayers", s.deserterPlayers);
    }
};

class AnnounceSendEmoteCommandData : public CommandDataOf<AnnounceSendEmoteCommandData> {
public:
    // The member bears the name of its type, so the type is written with Command:: in front. The
    // key starts with a capital like the member.
    Command::SendEmoteMessageData SendEmoteMessageData{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("SendEmoteMessageData", s.SendEmoteMessageData);
    }
};

}  // namespace BoardGame::Command
