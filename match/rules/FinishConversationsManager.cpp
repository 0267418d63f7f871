/*
 * Moves the host's game on when a conversation ends. Handle looks for the first finisher
 * registered for the ended state, picks the flow to drive and lets the finisher start its step
 * there. A flow set through SetFinishFlow is preferred; without one the game model's command flow
 * is used, so SetupGameModel has to come first in that case.
 */
#include "match/rules/FinishConversationsManager.h"

#include <string>

#include "match/engine/CommandFlow.h"
#include "match/engine/GameModel.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

void FinishConversationBeforeElectionChancellor::CreateActionCommand(IConversationFinishFlow& commandFlow)
{
    commandFlow.SendWaitForChangeChancellorCandidate();
}

void FinishConversationBeforeEnactment::CreateActionCommand(IConversationFinishFlow& commandFlow)
{
    commandFlow.RunBoardActionsOfLastEnactment();
}

FinishConversationsManager::FinishConversationsManager()
{
    _finishConversations.push_back(std::make_unique<FinishConversationBeforeElectionChancellor>());
    _finishConversations.push_back(std::make_unique<FinishConversationBeforeEnactment>());
}

FinishConversationsManager::FinishConversationsManager(std::vector<std::unique_ptr<IFinishConversation>> finishers)
    : _finishConversations(std::move(finishers))
{
    // Handle calls through the pointers unchecked, so null entries are dropped here.
    std::erase(_finishConversations, nullptr);
}

void FinishConversationsManager::HandleGameFlowAfterFinishConversation(ConversationStateEnum state) { Handle(state); }

bool FinishConversationsManager::Handle(ConversationStateEnum state)
{
    for (auto& finisher : _finishConversations) {
        if (finisher->GetConversationState() != state) continue;
        IConversationFinishFlow* flow = _finishFlow;
        if (!flow) {
            if (!_gameModel || !_gameModel->commandFlow) {
                Debug::LogError("[FinishConversationsManager] no command flow to continue after the conversation");
                return false;
            }
            // Cast again on each call, so a command flow replaced in the model is picked up.
            flow = dynamic_cast<IConversationFinishFlow*>(_gameModel->commandFlow.get());
            if (!flow) {
                Debug::LogError("[FinishConversationsManager] the command flow has no policy-card steps; the match "
                                "does not move on");
                return false;
            }
        }
        finisher->CreateActionCommand(*flow);
        return true;
    }
    // No finisher serves this state, which is not logged as an error.
    return false;
}

}  // namespace BoardGame::Logic
