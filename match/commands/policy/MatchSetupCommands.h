#pragma once
// Opening and closing a match: the table set-up, the start (roles, deck, intro), a phase change
// by the host, the stand-alone end test and the finish.
#include <memory>
#include <vector>

#include "match/commands/MatchSetupCommandData.h"
#include "match/commands/policy/PolicyCommand.h"

namespace BoardGame::Command {

class SetupGameCommand : public PolicyCommand<SetupGameCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<SetupGameCommand> Create(Logic::GameModel& model,
                                                    std::vector<Logic::PlayerData> playersData,
                                                    std::vector<Logic::UserSmallData> users, std::string roomId,
                                                    int startingPlayerIndex = 0);
    void Execute() override;
};

class StartGameCommand : public PolicyCommand<StartGameCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<StartGameCommand> Create(Logic::GameModel& model, std::vector<Logic::RoleList> roles,
                                                    std::vector<int> speakingOrder, const Logic::DeckModel& deck);
    // The host generates the policy cards and deals the roles right before it builds the
    // start command, which carries both; the clients never draw them.
    static void DealOnHost(Logic::GameModel& model);
    void Execute() override;
};

class ChangeGameStateCommand : public PolicyCommand<ChangeGameStateCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<ChangeGameStateCommand> Create(Logic::GameModel& model, GameStates next);
    void Execute() override;
};

// Built by no step of the flow; its record keeps opcode 0.
class CheckEndGameCommand : public PolicyCommand<CheckEndGameCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<CheckEndGameCommand> Create(Logic::GameModel& model);
    void Execute() override;
    std::string GetCommandName() const override { return "CheckEndGame"; }
};

class FinishGameCommand : public PolicyCommand<FinishGameCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<FinishGameCommand> Create(Logic::GameModel& model, int winnerSide, const Json& matchStats);
    void Execute() override;
    // Whether the local role is on the winning side (roles of the other rule set never are).
    static bool IsMySideWinner(int isKovraWon, Logic::RoleList myRole);
    // The cause shown with the result.
    static int WinCause(const Logic::GameModel& model, int isKovraWon);
};

}  // namespace BoardGame::Command
