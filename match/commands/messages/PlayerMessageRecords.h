/*
 * Declares the payload structs that prompts fill in and PlayerMessages turns into text, each with
 * a Fields list pairing keys with members. Selection answers hold integer ids that start at -1,
 * while the voice chat payloads hold the player id as a string. MatchItemCurrencyRecord is nested
 * in the recharge payload rather than sent as a payload here.
 */
#pragma once
// Payloads of the player messages that are records of their own (policy-card answers and the
// anytime speaking-turn requests). Keys are written exactly as on the wire.
#include <string>

#include "match/commands/CommandRecords.h"

namespace BoardGame::Command {

// The inspection port hands this record over already filled, and RolePrompts sends it on
// unchanged.
struct WaitForSelectPlayerForInspectMessageData : JsonFieldRecord<WaitForSelectPlayerForInspectMessageData> {
    int selectedPlayer = -1;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("selectedPlayer", s.selectedPlayer);
    }
};

// RolePrompts wraps the chosen id in this record, so the payload is an object with a named key and
// not a bare number.
struct WaitForSpecialElectionMessageData : JsonFieldRecord<WaitForSpecialElectionMessageData> {
    int selectedPlayerForSpecialElection = -1;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("selectedPlayerForSpecialElection", s.selectedPlayerForSpecialElection);
    }
};

// -1 keeps the candidate.
struct WaitForChangeChancellorMessageData : JsonFieldRecord<WaitForChangeChancellorMessageData> {
    int newChancellorId = -1;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("newChancellorId", s.newChancellorId);
    }
};

// selectedPartyType: a PartyType number (-1 none).
struct WaitForPresidentDeclaresPlayerPartyTypeMessageData
    : JsonFieldRecord<WaitForPresidentDeclaresPlayerPartyTypeMessageData> {
    int selectedPlayerId = -1;
    // Kept as int; RolePrompts casts the enum value before storing it.
    int selectedPartyType = -1;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("selectedPlayerId", s.selectedPlayerId);
        v("selectedPartyType", s.selectedPartyType);
    }
};

// playerId: the sender's id as decimal text.
struct ReserveVoiceChatMessageData : JsonFieldRecord<ReserveVoiceChatMessageData> {
    std::string playerId;
    // A default-built record is a reservation; it has to be set to false to say otherwise.
    bool isPlayerReserve = true;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerId", s.playerId);
        v("isPlayerReserve", s.isPlayerReserve);
    }
};

// Has no reserve flag, so the id is its whole content.
struct CancelVoiceChatMessageData : JsonFieldRecord<CancelVoiceChatMessageData> {
    std::string playerId;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerId", s.playerId);
    }
};

struct MatchItemCurrencyRecord : JsonFieldRecord<MatchItemCurrencyRecord> {
    int id = 0;
    int type = 0;
    std::string name;
    int priority = 0;
    std::string image;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("id", s.id);
        v("type", s.type);
        v("name", s.name);
        v("priority", s.priority);
        v("image", s.image);
    }
};

struct RechargeSpeechTimeForVoiceChatMessageData : JsonFieldRecord<RechargeSpeechTimeForVoiceChatMessageData> {
    std::string playerId;
    // Visited as one nested value under "currency", so its own Fields list supplies the inner
    // keys.
    MatchItemCurrencyRecord currency;
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerId", s.playerId);
        v("currency", s.currency);
    }
};

}  // namespace BoardGame::Command
