#include "match/rules/FinishConversationsManager.h"

#include <string>

#include "match/engine/CommandFlow.h"
#include "match/engine/GameModel.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

namespace {

IConversationFinishFlow* FinishFlowOf(CommandFlow& flow, const char* who)
{
    auto* finishFlow = dynamic_cast<IConversationFinishFlow*>(&flow);
    if (!finishFlow)
        Debug::LogError(std::string("[") + who + "] the command flow has no policy-card steps; the match does not move on");
    return finishFlow;
}

}  // namespace

void FinishConversationBeforeElectionChancellor::CreateActionCommand(CommandFlow& commandFlow)
{
    if (auto* flow = FinishFlowOf(commandFlow, "FinishConversationBeforeElectionChancellor"))
        flow->SendWaitForChangeChancellorCandidate();
}

void FinishConversationBeforeEnactment::CreateActionCommand(CommandFlow& commandFlow)
{
    if (auto* flow = FinishFlowOf(commandFlow, "FinishConversationBeforeEnactment")) flow->RunBoardActionsOfLastEnactment();
}

FinishConversationsManager::FinishConversationsManager()
{
    _finishConversations.push_back(std::make_unique<FinishConversationBeforeElectionChancellor>());
    _finishConversations.push_back(std::make_unique<FinishConversationBeforeEnactment>());
}

FinishConversationsManager::FinishConversationsManager(std::vector<std::unique_ptr<IFinishConversation>> finishers)
    : _finishConversations(std::move(finishers))
{
    std::erase(_finishConversations, nullptr);
}

void FinishConversationsManager::HandleGameFlowAfterFinishConversation(ConversationStateEnum state) { Handle(state); }

bool FinishConversationsManager::Handle(ConversationStateEnum state)
{
    for (auto& finisher : _finishConversations) {
        if (finisher->GetConversationState() != state) continue;
        if (!_gameModel || !_gameModel->commandFlow) {
            Debug::LogError("[FinishConversationsManager] no command flow to continue after the conversation");
            return false;
        }
        finisher->CreateActionCommand(*_gameModel->commandFlow);
        return true;
    }
    return false;
}

}  // namespace BoardGame::Logic
