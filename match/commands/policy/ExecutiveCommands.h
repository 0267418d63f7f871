#pragma once
// The board powers an enacted policy grants (special election, the top three cards, the
// inspection of a player, an execution) and the announcements that follow the president's
// answer, with the manager that turns pending powers into commands.
#include <algorithm>
#include <memory>
#include <vector>

#include "match/commands/ExecutiveCommandData.h"
#include "match/commands/policy/PolicyCommand.h"

namespace BoardGame::Command {

using Logic::CommandPtr;

// A board power's opening command.
class IBoardAction {
public:
    virtual ~IBoardAction() = default;
    virtual Logic::BoardActionType GetBoardAction() const = 0;
    // The ready-to-send command of this power (host side).
    virtual CommandPtr CreateActionCommand(Logic::GameModel& model) = 0;
    // Removes this power's type from the pending list: a power is used once.
    virtual void ExecuteAction() = 0;
    // False while the last policy was enacted by chaos.
    virtual bool CanExecuteBoardAction() const = 0;
};

// The shared part of the four powers; the command manager runs ExecuteAction after Execute.
template <typename TData, Logic::BoardActionType Type>
class BoardActionCommand : public PolicyCommand<TData>, public IBoardAction, public IBoardActionHook {
public:
    using PolicyCommand<TData>::PolicyCommand;
    Logic::BoardActionType GetBoardAction() const override { return Type; }
    void ExecuteAction() override
    {
        if (!this->gameModel) return;
        auto& pending = this->gameModel->boardsModel.pendingBoardActions;
        auto it = std::find(pending.begin(), pending.end(), Type);
        if (it != pending.end()) pending.erase(it);
    }
    bool CanExecuteBoardAction() const override
    {
        return this->gameModel && !this->gameModel->boardActionsModel.doesLastPolicyEnactWithoutPresident;
    }
};

class WaitForSpecialElectionCommand
    : public BoardActionCommand<WaitForSpecialElectionCommandData, Logic::BoardActionType::SpecialElection> {
public:
    using BoardActionCommand::BoardActionCommand;
    WaitForSpecialElectionCommand() = default;
    CommandPtr CreateActionCommand(Logic::GameModel& model) override;
    void Execute() override;
    void OnHostTimeout() override;
};

class AnnounceTop3StorageCardsToPresidentCommand
    : public BoardActionCommand<AnnounceTop3StorageCardsToPresidentCommandData,
                                Logic::BoardActionType::InspectTop3Cards> {
public:
    using BoardActionCommand::BoardActionCommand;
    AnnounceTop3StorageCardsToPresidentCommand() = default;
    CommandPtr CreateActionCommand(Logic::GameModel& model) override;
    void Execute() override;
};

class WaitForSelectPlayerForInspectCommand
    : public BoardActionCommand<WaitForSelectPlayerForInspectCommandData, Logic::BoardActionType::InspectAPlayer> {
public:
    using BoardActionCommand::BoardActionCommand;
    WaitForSelectPlayerForInspectCommand() = default;
    CommandPtr CreateActionCommand(Logic::GameModel& model) override;
    void Execute() override;
    void OnHostTimeout() override;
};

class WaitForExecutePlayerCommand
    : public BoardActionCommand<WaitForExecutePlayerCommandData, Logic::BoardActionType::ExecuteAPlayer> {
public:
    using BoardActionCommand::BoardActionCommand;
    WaitForExecutePlayerCommand() = default;
    CommandPtr CreateActionCommand(Logic::GameModel& model) override;
    void Execute() override;
    void OnHostTimeout() override;
};

class AnnounceSpecialElectionCommand : public PolicyCommand<AnnounceSpecialElectionCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceSpecialElectionCommand> Create(Logic::GameModel& model, int selected,
                                                                  int presidentId);
    void Execute() override;
};

class AnnounceSelectedPlayerForInspectCommand : public PolicyCommand<AnnounceSelectedPlayerForInspectCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceSelectedPlayerForInspectCommand> Create(Logic::GameModel& model, int selected,
                                                                           int presidentId);
    void Execute() override;
};

class WaitForPresidentDeclaresPlayerPartyTypeCommand
    : public PolicyCommand<WaitForPresidentDeclaresPlayerPartyTypeCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<WaitForPresidentDeclaresPlayerPartyTypeCommand> Create(Logic::GameModel& model,
                                                                                  int presidentId, int selected);
    void Execute() override;
    void OnHostTimeout() override;
};

class AnnounceInspectPlayerCardCommand : public PolicyCommand<AnnounceInspectPlayerCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceInspectPlayerCardCommand> Create(Logic::GameModel& model, int playerId,
                                                                    Logic::PartyType party);
    void Execute() override;
};

class AnnounceExecuteCommand : public PolicyCommand<AnnounceExecuteCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceExecuteCommand> Create(Logic::GameModel& model, int executedPlayerId);
    void Execute() override;
    // The radical's win cause of an execution (None when the execution decides nothing).
    static int RadicalWinCause(Logic::RoleList executer, bool executedIsHiddenSide, Logic::RoleList executed,
                               bool executedIsPresident);
};

// The party an inspection shows: fascist for the hidden side, liberal otherwise, NoN for -1.
Logic::PartyType PartyOfPlayer(const Logic::GameModel& model, int playerId);

}  // namespace BoardGame::Command
