#include "match/engine/CommandChecker.h"

#include <algorithm>
#include <initializer_list>

#include "match/commands/messages/PlayerMessageKinds.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;
using S = GameStates;

namespace {

bool In(S state, std::initializer_list<S> states)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

}  // namespace

bool CommandChecker::IsValidIn(OpCode code, GameStates s)
{
    // The table as the night-and-day game states it, widened where the policy-card flow runs a
    // command in a phase the table left out: 20 follows FinishConversation (Voting); 32 carries
    // challenges and reservations during Discussion; the board powers 52, 54 and 58 run after
    // FinishConversation (Voting) or after an enactment (InPlay). Opcodes absent from the
    // table pass in every phase.
    switch (static_cast<int>(code)) {
    case 0: case 1: return s == S::NotStarted;
    case 2: return In(s, {S::Discussion, S::FinalVote, S::Defense});
    case 3: case 63: case 64: return s == S::Discussion;
    case 20: return In(s, {S::Discussion, S::Voting, S::InPlay});
    case 54: case 58: return In(s, {S::Discussion, S::Voting, S::InPlay, S::Legislation});
    case 4: case 6: return s == S::Voting;
    case 5: case 11: case 13: return In(s, {S::Voting, S::FinalVote});
    case 7: case 8: case 10: return s == S::FinalVote;
    case 9: case 12: case 14: return In(s, {S::FinalVote, S::MayorAction});
    case 15: case 16: case 17: case 18: case 19: case 21: case 22: case 26: case 27: case 30:
        return s == S::LastMove;
    case 23: return s == S::MayorAction;
    case 24: return s == S::NightEnded;
    case 25: case 28: case 31: return s == S::Night;
    case 29: return !In(s, {S::NotStarted, S::NightEnded, S::Night});
    case 32: return s != S::NightEnded;
    case 38: case 51: case 53: case 56: case 57: case 77: return s == S::Legislation;
    case 48: case 49: return s == S::Nomination;
    case 52: return In(s, {S::Nomination, S::Discussion, S::Voting, S::InPlay, S::Legislation});
    case 50: return In(s, {S::InPlay, S::Voting, S::Legislation});
    case 55: return s == S::Execution;
    case 59: case 60: return s == S::Inspection;
    case 62: return In(s, {S::InPlay, S::Nomination, S::Discussion, S::Voting, S::FinalVote});
    default: return true;  // 33-37, 39, 41-45 and every opcode absent from the table
    }
}

// The kinds' traits are rows of the shared player-message table.
bool CommandChecker::IsAlwaysInSync(MessageOpcodes kind) { return Command::PlayerMessageTraitsOf(kind).alwaysInSync; }

bool CommandChecker::IsConcurrentAnswer(MessageOpcodes kind)
{
    return Command::PlayerMessageTraitsOf(kind).concurrentAnswer;
}

bool CommandChecker::IsInSync(const PlayerMessageInfo& m, int hostReceiveNumber, int hostDay) const
{
    // Receive-number rule. A message answers the last command its sender received, so most
    // kinds are accepted only when that number equals the host's own. Kinds that many players
    // answer at once are accepted by phase, day and sender instead: each accepted answer makes
    // the host send an update that moves its number, so concurrent answers would be lost.
    const auto& traits = Command::PlayerMessageTraitsOf(m.kind);
    if (traits.alwaysInSync) return true;
    if (traits.concurrentAnswer)
        return m.senderId >= 0 && m.dayNumber == hostDay && currentState_ == traits.expectedPhase;
    return m.receiveCommandNumber == hostReceiveNumber;
}

bool CommandChecker::PassesDuplicateRule(const PlayerMessageInfo& m)
{
    const int kind = static_cast<int>(m.kind);
    const auto& traits = Command::PlayerMessageTraitsOf(m.kind);
    if (traits.duplicateExempt) {
        Debug::Log("This opcode is in excludedMessageOpCodes, so we dont check it");
        return true;
    }
    bool duplicate = std::any_of(seen_.begin(), seen_.end(), [&](const Seen& s) {
        return s.day == m.dayNumber && s.kind == kind && s.payload == m.payload;
    });
    if (duplicate) {
        if (traits.repeatHarmless) {
            Debug::Log("redundant " + std::to_string(kind) + " but ok");
            return true;
        }
        Debug::LogWarning("REDUNDANT MESSAGE COMMAND: " + std::to_string(kind));
        return false;
    }
    seen_.push_back({m.dayNumber, kind, m.payload, m.senderId});
    // Only today's messages count; older days are dropped as the day moves on.
    std::erase_if(seen_, [&](const Seen& s) { return s.day < m.dayNumber; });
    return true;
}

bool CommandChecker::AcceptMessage(const PlayerMessageInfo& m, int hostReceiveNumber, int hostDay)
{
    if (!IsValidIn(OpCode::MessageCommand, currentState_)) {
        Debug::LogWarning("[CommandChecker] message of kind " + std::to_string(static_cast<int>(m.kind)) +
                          " refused in phase " + std::to_string(static_cast<int>(currentState_)));
        return false;
    }
    if (!IsInSync(m, hostReceiveNumber, hostDay)) {
        Debug::LogError("User is not sync with Host so MessageCommand ignored of type " +
                        std::to_string(static_cast<int>(m.kind)) + " : " + m.payload);
        return false;
    }
    return PassesDuplicateRule(m);
}

void CommandChecker::Reset()
{
    currentState_ = GameStates::NotStarted;
    seen_.clear();
}

}  // namespace BoardGame::Logic
