#pragma once
// What the host does when a conversation of the policy-card game ends, by the kind of
// conversation: before the chancellor election the president may replace the candidate;
// before the enactment's board actions those actions run. The two finishers are registered in
// a fixed order; the policy-card flow does the sending through IConversationFinishFlow (the
// flow bound to the manager, else the game model's command flow when it has those steps).
#include <memory>
#include <vector>

#include "match/engine/PolicyStateModels.h"

namespace BoardGame::Logic {

class GameModel;
class CommandFlow;

// The steps of the policy-card host flow that the finishers start; the rule set's command
// flow implements it.
class IConversationFinishFlow {
public:
    virtual ~IConversationFinishFlow() = default;
    // Sends the wait-for-change-chancellor-candidate command.
    virtual void SendWaitForChangeChancellorCandidate() = 0;
    // Sends the commands the pending board actions of the last enactment require; with none
    // (or only veto or no action) the end-of-match check follows.
    virtual void RunBoardActionsOfLastEnactment() = 0;
};

class IFinishConversation {
public:
    virtual ~IFinishConversation() = default;
    virtual ConversationStateEnum GetConversationState() const = 0;
    virtual void CreateActionCommand(IConversationFinishFlow& commandFlow) = 0;
};

class FinishConversationBeforeElectionChancellor : public IFinishConversation {
public:
    ConversationStateEnum GetConversationState() const override { return ConversationStateEnum::ElectionChancellor; }
    void CreateActionCommand(IConversationFinishFlow& commandFlow) override;
};

class FinishConversationBeforeEnactment : public IFinishConversation {
public:
    ConversationStateEnum GetConversationState() const override { return ConversationStateEnum::EnactPolicyCard; }
    void CreateActionCommand(IConversationFinishFlow& commandFlow) override;
};

class IFinishConversationsManager {
public:
    virtual ~IFinishConversationsManager() = default;
    virtual void SetupGameModel(GameModel& gameModel) = 0;
    virtual void HandleGameFlowAfterFinishConversation(ConversationStateEnum state) = 0;
};

class FinishConversationsManager : public IFinishConversationsManager {
public:
    // The two finishers, before-election first.
    FinishConversationsManager();
    // Given finishers, in the order given (tests, other rule sets).
    explicit FinishConversationsManager(std::vector<std::unique_ptr<IFinishConversation>> finishers);

    void SetupGameModel(GameModel& gameModel) override { _gameModel = &gameModel; }
    // The rule set's host flow that the finishers drive (null: the model's command flow).
    void SetFinishFlow(IConversationFinishFlow* flow) { _finishFlow = flow; }
    // The first finisher of the state acts on the game model's command flow; nothing happens
    // for a state without one (Null).
    void HandleGameFlowAfterFinishConversation(ConversationStateEnum state) override;
    // The same; true when a finisher acted.
    bool Handle(ConversationStateEnum state);

    const std::vector<std::unique_ptr<IFinishConversation>>& Finishers() const { return _finishConversations; }

private:
    GameModel* _gameModel = nullptr;
    IConversationFinishFlow* _finishFlow = nullptr;
    std::vector<std::unique_ptr<IFinishConversation>> _finishConversations;
};

}  // namespace BoardGame::Logic
