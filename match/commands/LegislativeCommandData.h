/*
 * Carries the data of the policy-card steps as passive records: card selections, veto information,
 * deck text and a zone flag, which Fields exposes to a visitor as key and member reference.
 * Nothing here checks ids, card counts or the order of the steps, so those rules rest with the
 * code that fills and applies the records.
 */
#pragma once
// Records of the legislative phase, chaos and the leader zone.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/engine/PolicyStateModels.h"

namespace BoardGame::Command {

class WaitForPresidentDiscardCommandData : public CommandDataOf<WaitForPresidentDiscardCommandData> {
public:
    DateTime time{};
    int presidentId = 0;

    using CommandDataOf::CommandDataOf;

    // The time is visited before the id, the reverse of the president's veto prompt; this matters
    // to a visitor that works by position instead of by key.
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("time", s.time);
        v("presidentId", s.presidentId);
    }
};

class AnnouncePresidentDiscardCardsCommandData : public CommandDataOf<AnnouncePresidentDiscardCardsCommandData> {
public:
    int presidentId = 0;
    Logic::PolicySelection policySelection{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("presidentId", s.presidentId);
        v("policySelection", s.policySelection);
    }
};

class WaitForChancellorEnactPolicyCommandData : public CommandDataOf<WaitForChancellorEnactPolicyCommandData> {
public:
    int id = 0;
    DateTime utc{};
    // The key "cards" holds a list of card models here but a PolicySelection in
    // EnactPolicyCommandData, so a decoder must know the record type before it reads that key.
    std::vector<Logic::PolicyCardModel> cards{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("id", s.id);
        v("utc", s.utc);
        v("cards", s.cards);
    }
};

class WaitForPresidentConfirmVetoCommandData : public CommandDataOf<WaitForPresidentConfirmVetoCommandData> {
public:
    int presidentId = 0;
    DateTime utc{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("presidentId", s.presidentId);
        v("utc", s.utc);
    }
};

class AnnouncePresidentConfirmStatusCommandData : public CommandDataOf<AnnouncePresidentConfirmStatusCommandData> {
public:
    Logic::VetoInfo vetoInfo{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("vetoInfo", s.vetoInfo);
    }
};

class EnactPolicyCommandData : public CommandDataOf<EnactPolicyCommandData> {
public:
    Logic::PolicySelection cards{};
    DateTime spendTime{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("cards", s.cards);
        v("spendTime", s.spendTime);
    }
};

class AnnounceChaosReachedToMaximumCommandData : public CommandDataOf<AnnounceChaosReachedToMaximumCommandData> {
public:
    // Held as text, unlike the typed DeckModel member of StartGameCommandData; Fields passes the
    // string on without parsing it.
    std::string rawDeckModel{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("rawDeckModel", s.rawDeckModel);
    }
};

class AnnounceZulmekZoneCommandData : public CommandDataOf<AnnounceZulmekZoneCommandData> {
public:
    bool IsZulmekZone = false;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("IsZulmekZone", s.IsZulmekZone);
    }
};

}  // namespace BoardGame::Command
