/*
 * Carries the steps of forming a government as flat records: player ids, lists of ids, votes and
 * times. The records hold no rules of their own; whoever fills one decides which ids are valid,
 * and the receiver gets them as they were sent. Fields pairs each member with its wire key, and
 * that listing is what a new member must be added to if it is to travel. PlayerVoteData is shared
 * by the single-vote record and the full result.
 */
#pragma once
// Records that seat a government in the policy-card game.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"

namespace BoardGame::Command {

class ChangePresidentCommandData : public CommandDataOf<ChangePresidentCommandData> {
public:
    // Zero is the value of a freshly made record, with no separate mark for "not set", so the
    // sender must assign the id before encoding.
    int presidentId = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("presidentId", s.presidentId);
    }
};

class WaitForChancellorCandidateCommandData : public CommandDataOf<WaitForChancellorCandidateCommandData> {
public:
    std::vector<int> unavaiablePlayer{};
    DateTime utcNow{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        // The key is spelled differently from unavailablePlayers in
        // WaitForChangeChancellorCandidateCommandData. Both spellings are part of the wire format,
        // so correcting one here would break peers that use the present key.
        v("unavaiablePlayer", s.unavaiablePlayer);
        v("utcNow", s.utcNow);
    }
};

class AnnounceChancellorCandidateCommandData : public CommandDataOf<AnnounceChancellorCandidateCommandData> {
public:
    int selectedChancellor = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("selectedChancellor", s.selectedChancellor);
    }
};

class WaitForChangeChancellorCandidateCommandData : public CommandDataOf<WaitForChangeChancellorCandidateCommandData> {
public:
    DateTime spentTime{};
    // A list rather than a set: the order and any repeated ids stay as the sender put them.
    std::vector<int> unavailablePlayers{};
    int presidentId = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("spentTime", s.spentTime);
        v("unavailablePlayers", s.unavailablePlayers);
        v("presidentId", s.presidentId);
    }
};

class AnnounceChangedChancellorCommandData : public CommandDataOf<AnnounceChangedChancellorCommandData> {
public:
    DateTime SendTime{};
    int selectedChancellor = 0;
    int presidentId = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("SendTime", s.SendTime);
        v("selectedChancellor", s.selectedChancellor);
        v("presidentId", s.presidentId);
    }
};

class WaitForElectChancellorCommandData : public CommandDataOf<WaitForElectChancellorCommandData> {
public:
    DateTime utcNow{};
    int chancellorCandidateId = 0;
    int currenPresidentId = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("utcNow", s.utcNow);
        v("chancellorCandidateId", s.chancellorCandidateId);
        // The key lacks the "t" of "current", as the member does. The member can be renamed freely
        // in code, but the quoted text must stay as peers know it.
        v("currenPresidentId", s.currenPresidentId);
    }
};

class UpdateVotesCommandData : public CommandDataOf<UpdateVotesCommandData> {
public:
    // Nested under its own key rather than flattened: a yes from player 3 travels as an object
    // with PlayerId 3 and IsYes true. A fresh record already reads as a no from player 0.
    PlayerVoteData playerVoteData{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerVoteData", s.playerVoteData);
    }
};

class AnnounceElectionResultCommandData : public CommandDataOf<AnnounceElectionResultCommandData> {
public:
    int candidateChancellorId = 0;
    // Holds the individual votes and no totals, so a receiver that needs a count works it out:
    // yes, yes, no gives two against one.
    std::vector<PlayerVoteData> votes{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("candidateChancellorId", s.candidateChancellorId);
        v("votes", s.votes);
    }
};

class AnnounceGovernmentCabinetCommandData : public CommandDataOf<AnnounceGovernmentCabinetCommandData> {
public:
    int presidentId = 0;
    int chancellorId = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("presidentId", s.presidentId);
        v("chancellorId", s.chancellorId);
    }
};

// Shares both ids with AnnounceGovernmentCabinetCommandData but is a type of its own. Encode
// compares the exact record type with the one its opcode's kind names, so neither can be sent in
// place of the other.
class AnnounceCabinetElectionResultCommandData : public CommandDataOf<AnnounceCabinetElectionResultCommandData> {
public:
    int presidentId = 0;
    int chancellorId = 0;
    DateTime spentTime{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("presidentId", s.presidentId);
        v("chancellorId", s.chancellorId);
        v("spentTime", s.spentTime);
    }
};

}  // namespace BoardGame::Command
