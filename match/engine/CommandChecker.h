#pragma once
// The host's validity checker: the phase table of outgoing commands and player messages, the
// duplicate rule for messages and the receive-number rule. Every client keeps the current
// phase, because the spectator chat validator reads it.
#include <set>
#include <string>
#include <vector>

#include "match/commands/GameStates.h"
#include "match/commands/OpCode.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {

using Command::GameStates;
using Command::OpCode;

// What the host knows of one player message when it decides whether to accept it.
struct PlayerMessageInfo {
    MessageOpcodes kind = MessageOpcodes::Reserved7;
    std::string payload;
    int dayNumber = 0;
    int receiveCommandNumber = 0;
    int senderId = -1;
};

class CommandChecker {
public:
    GameStates GetGameState() const { return currentState_; }
    void SetGameState(GameStates state) { currentState_ = state; }

    // Phase table: may a command with this opcode be sent / received now?
    bool IsValidInCurrentState(OpCode code) const { return IsValidIn(code, currentState_); }
    static bool IsValidIn(OpCode code, GameStates state);

    // Duplicate rule and receive-number rule together; logs why a message is refused.
    // hostReceiveNumber is the host manager's recieveCommandNumber, hostDay its day counter.
    bool AcceptMessage(const PlayerMessageInfo& message, int hostReceiveNumber, int hostDay);

    // The receive-number rule alone.
    bool IsInSync(const PlayerMessageInfo& message, int hostReceiveNumber, int hostDay) const;
    // The duplicate rule alone; remembers the message when it passes.
    bool PassesDuplicateRule(const PlayerMessageInfo& message);

    // Kinds many players answer at once; accepted by phase, day and sender instead of number.
    static bool IsConcurrentAnswer(MessageOpcodes kind);
    static bool IsAlwaysInSync(MessageOpcodes kind);

    void Reset();

private:
    struct Seen {
        int day;
        int kind;
        std::string payload;
        int sender;
    };
    GameStates currentState_ = GameStates::NotStarted;
    std::vector<Seen> seen_;
};

}  // namespace BoardGame::Logic
