/*
 * Gives each record its member list as a static Fields template, which hands a visitor one key and
 * one member at a time. Because the record type S and the visitor V are both parameters, the same
 * list can serve a const record and a mutable one. The key strings are separate from the member
 * names, so renaming a member leaves the text alone, while changing a string changes the format. A
 * member left out of Fields is unknown to the visitor.
 */
#pragma once
// Records of challenges, simultaneous speech and the handshake.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"

namespace BoardGame::Command {

// Has the same shape as SetChallengeSpeakerCommandData, so the type is what tells the two apart.
class AnnounceChallengeCommandData : public CommandDataOf<AnnounceChallengeCommandData> {
public:
    std::pair<int, int> getterGiverIds{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("getterGiverIds", s.getterGiverIds);
    }
};

class SetChallengeSpeakerCommandData : public CommandDataOf<SetChallengeSpeakerCommandData> {
public:
    std::pair<int, int> getterGiverIds{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("getterGiverIds", s.getterGiverIds);
    }
};

class ActivateSimVoiceCommandData : public CommandDataOf<ActivateSimVoiceCommandData> {
public:
    // The key repeats this spelling, while ActivateSimVoiceCommandData_Photon uses
    // remainingSpeakers, so the two texts don't match on it.
    std::vector<int> remianSpeakers{};
    DateTime utcNow{};
    bool equalHandshake = false;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("remianSpeakers", s.remianSpeakers);
        v("utcNow", s.utcNow);
        v("equalHandshake", s.equalHandshake);
    }
};

class WaitForHandshakeCommandData : public CommandDataOf<WaitForHandshakeCommandData> {
public:
    int voterId = 0;
    std::vector<int> remainPlayers{};
    std::vector<int> inGames{};
    // Holds at most one entry per key and iterates in ascending key order.
    std::map<int, int> playerVotes{};
    int startedHandshakes = 0;
    DateTime utcNow{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("voterId", s.voterId);
        v("remainPlayers", s.remainPlayers);
        v("inGames", s.inGames);
        v("playerVotes", s.playerVotes);
        v("startedHandshakes", s.startedHandshakes);
        v("utcNow", s.utcNow);
    }
};

class AnnounceHandshakeSelectCommandData : public CommandDataOf<AnnounceHandshakeSelectCommandData> {
public:
    std::pair<int, int> selectorSelected{};
    int startedHandshakes = 0;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("selectorSelected", s.selectorSelected);
        v("startedHandshakes", s.startedHandshakes);
    }
};

class AnnounceHandshakeResultCommandData : public CommandDataOf<AnnounceHandshakeResultCommandData> {
public:
    int alonePlayer = 0;
    bool isLoopResult = false;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("alonePlayer", s.alonePlayer);
        v("isLoopResult", s.isLoopResult);
    }
};

}  // namespace BoardGame::Command
