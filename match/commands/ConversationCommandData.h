/*
 * Describes the data sent around a speaking turn as plain records, each giving its JSON shape once
 * in a static Fields template. A caller builds a record, fills its members and passes it to
 * CommandRegistry::Encode; on the other side Decode creates an empty one and fills it from the
 * text. The inherited constructors take the base values alone, so the members declared here start
 * at their initialisers until someone sets them.
 */
#pragma once
// Records of the policy-card discussions and speaking turns.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"

namespace BoardGame::Command {

class WaitForPlayerReserveVoiceChatCommandData : public CommandDataOf<WaitForPlayerReserveVoiceChatCommandData> {
public:
    DateTime SentTime{};

    using CommandDataOf::CommandDataOf;

    // S is deduced from the argument, so one listing can serve a const record being written and a
    // mutable one being read. The quoted names are the wire keys: renaming one changes the format
    // for both ends, while renaming the member alone does not.
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("SentTime", s.SentTime);
    }
};

class StartConversationCommandData : public CommandDataOf<StartConversationCommandData> {
public:
    DateTime spentTime{};
    int ConversationState = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("spentTime", s.spentTime);
        v("ConversationState", s.ConversationState);
    }
};

class FinishConversationCommandData : public CommandDataOf<FinishConversationCommandData> {
public:
    DateTime spentTime{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("spentTime", s.spentTime);
    }
};

class ActivateVoiceCommandData : public CommandDataOf<ActivateVoiceCommandData> {
public:
    int currentSpeakerId = 0;
    DateTime utcNow{};
    // One opaque entry per element, each an object or null. A number in place of an entry makes
    // DecodeValue throw, and Decode then drops the whole record, not just that entry.
    std::vector<RecordObject> playersVoiceChatData{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("currentSpeakerId", s.currentSpeakerId);
        v("utcNow", s.utcNow);
        v("playersVoiceChatData", s.playersVoiceChatData);
    }
};

class AnnounceReservePlayerVoiceChatCommandData : public CommandDataOf<AnnounceReservePlayerVoiceChatCommandData> {
public:
    // Text here, unlike the integer currentSpeakerId above, so the two can't be compared without a
    // conversion.
    std::string playerId{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerId", s.playerId);
    }
};

class AnnounceCancelReservePlayerVoiceChatCommandData : public CommandDataOf<AnnounceCancelReservePlayerVoiceChatCommandData> {
public:
    std::string playerId{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerId", s.playerId);
    }
};

class AnnounceRechargePlayerSpeechTimeForVoiceChatCommandData : public CommandDataOf<AnnounceRechargePlayerSpeechTimeForVoiceChatCommandData> {
public:
    std::string playerId{};
    // Starts as an empty object, not null; a received null is accepted and kept as null, so a
    // reader of the value must handle both.
    RecordObject currency{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerId", s.playerId);
        v("currency", s.currency);
    }
};

}  // namespace BoardGame::Command
