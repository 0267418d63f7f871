#pragma once
// Player message kinds as tables. The shared table (its rows are in HostMessageGuard.cpp, beside
// the checks they name) says for each kind how the host reads its payload, which of the host's
// checks it passes and how the receive-number and duplicate rules treat it. Each rule set adds a
// table of its handlers: what its host flow does with an accepted message of the kind. A message
// is read once, into the kind's record, and every stage after works on that record.
#include <any>
#include <span>

#include "match/commands/CommandRecords.h"
#include "match/commands/GameStates.h"
#include "match/commands/PlayerMessageCommandData.h"

namespace BoardGame::Logic {
class GameModel;
class IMatchRules;
}  // namespace BoardGame::Logic

namespace BoardGame::Command {

struct GuardVerdict;

// Records of the kinds whose payload has more than one form.

// The end of a speaking turn (kind 20).
struct ActivateVoiceRecord {
    int sender = -1;   // the id the payload names, checked against the sender
    int speaker = -1;  // the speaker whose turn ends; -1 for the older (bool, id, bool) form
};

// A speaking-turn reservation or its cancellation (kinds 31, 32).
struct VoiceRequestRecord {
    int playerId = -1;
    bool named = false;     // named as "playerId" (else the router's short form, Item1)
    bool isReserve = true;  // false: the record says it is no reservation
};

// A purchase of extra speech time (kind 36); the currency as the player sent it.
struct RechargeRecord {
    int playerId = -1;
    RecordObject currency;
};

// One received message with its payload read.
struct PlayerMessage {
    MessageCommandData data;
    // The kind's record; empty for a kind the table does not know or an unreadable payload.
    std::any record;
    bool readable = false;

    template <typename T>
    const T& As() const
    {
        return std::any_cast<const T&>(record);
    }
};

// How the checker's receive-number and duplicate rules treat a kind.
struct PlayerMessageTraits {
    // Many players answer at once: accepted by phase, day and sender instead of number.
    bool concurrentAnswer = false;
    // Accepted whatever the receive number.
    bool alwaysInSync = false;
    // Not checked for duplicates.
    bool duplicateExempt = false;
    // A duplicate is logged and accepted.
    bool repeatHarmless = false;
    // The phase a concurrent answer is expected in.
    GameStates expectedPhase = GameStates::Night;
};

class HostGuardScope;

struct PlayerMessageKind {
    Logic::MessageOpcodes kind;
    PlayerMessageTraits traits;
    // Reads the payload into the kind's record; false when unreadable.
    bool (*read)(const std::string& payload, std::any& record);
    // The host's checks: sender, phase, day, offer and limits.
    GuardVerdict (*check)(const HostGuardScope& scope, const PlayerMessage& message);
};

// The shared row of a kind, or null (chat and history requests, which name no player).
const PlayerMessageKind* FindPlayerMessageKind(Logic::MessageOpcodes kind);
// The traits of a kind; defaults for a kind without a row.
const PlayerMessageTraits& PlayerMessageTraitsOf(Logic::MessageOpcodes kind);
// Reads the payload once with the kind's reader.
PlayerMessage ReadPlayerMessage(const MessageCommandData& data);

// What a rule set does with an accepted message of one kind (its host flow's step).
struct PlayerMessageHandler {
    Logic::MessageOpcodes kind;
    void (*act)(Logic::IMatchRules& rules, const PlayerMessage& message, int senderId);
};

class PlayerMessageHandlerTable {
public:
    explicit PlayerMessageHandlerTable(std::span<const PlayerMessageHandler> rows) : rows_(rows) {}
    const PlayerMessageHandler* Find(Logic::MessageOpcodes kind) const
    {
        for (const auto& row : rows_)
            if (row.kind == kind) return &row;
        return nullptr;
    }
    std::span<const PlayerMessageHandler> Rows() const { return rows_; }

private:
    std::span<const PlayerMessageHandler> rows_;
};

}  // namespace BoardGame::Command
