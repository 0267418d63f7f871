/*
 * Turns frames into command work: each Tick first lets the bound manager start a command, then
 * runs the pending actions if that manager is idle, then runs the delayed actions that have come
 * due. Tick leaves the queue alone until a manager is bound and the ready flag is set, while
 * delayed chains run regardless of both. The manager's failure callback points back into this
 * object, so binding and destruction keep the two in step.
 */
#include "match/engine/CommandInvoker.h"

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace BoardGame::Logic {

using Platform::Debug;
using Platform::Loop;

CommandInvoker::CommandInvoker(bool hookToLoop)
{
    if (hookToLoop) hook_ = Loop::Main().AddFrameHook([this] { Tick(); });
}

CommandInvoker::~CommandInvoker()
{
    if (hook_ >= 0) Loop::Main().RemoveFrameHook(hook_);
    // The callback captures this object and must not outlive it. The manager has to be alive here
    // unless Bind(nullptr) came first.
    if (manager_) manager_->onCommandFailed = nullptr;
}

void CommandInvoker::Bind(CommandManager* manager)
{
    if (manager_ && manager_ != manager) manager_->onCommandFailed = nullptr;
    manager_ = manager;
    if (manager_)
        manager_->onCommandFailed = [this](const Command::ICommand& c, const std::string& w) { OnCommandFailed(c, w); };
}

void CommandInvoker::SetReadyToExecute() { ready_ = true; }

void CommandInvoker::AddToPendingCommandList(std::function<void()> action)
{
    if (action) pendingActions_.push_back(std::move(action));
}

void CommandInvoker::CallActionsByDelay(std::vector<std::function<void()>> actions, double seconds)
{
    if (actions.empty()) return;
    Delayed chain{std::deque<std::function<void()>>(actions.begin(), actions.end()), seconds, 0.0};
    auto first = std::move(chain.actions.front());
    chain.actions.pop_front();
    // With three actions and 2 seconds, called at time 10, the first runs now, the second is due
    // at 12 and the third 2 seconds after the second ran.
    chain.dueAt = Loop::Main().Time() + seconds;
    if (!chain.actions.empty()) delayed_.push_back(std::move(chain));
    if (first) first();
}

void CommandInvoker::Tick()
{
    if (manager_ && ready_) manager_->HandleCommands();

    if (!pendingActions_.empty() && (!manager_ || manager_->IsIdle())) {
        // Taking the list first lets an action add another without disturbing this loop; the new
        // one waits for a later Tick.
        auto actions = std::move(pendingActions_);
        pendingActions_.clear();
        for (auto& action : actions) action();
    }

    if (!delayed_.empty()) {
        double now = Loop::Main().Time();
        // Due actions run after the loop, because one may call CallActionsByDelay and grow
        // delayed_ while it is being walked.
        std::vector<std::function<void()>> due;
        for (auto& chain : delayed_) {
            if (now + 1e-9 < chain.dueAt || chain.actions.empty()) continue;
            due.push_back(std::move(chain.actions.front()));
            chain.actions.pop_front();
            // Counted from now, not from the old due time, so a late frame shifts the rest of the
            // chain and never releases two of its actions at once.
            chain.dueAt = now + chain.seconds;
        }
        std::erase_if(delayed_, [](const Delayed& d) { return d.actions.empty(); });
        for (auto& action : due)
            if (action) action();
    }
}

void CommandInvoker::OnCommandFailed(const Command::ICommand& command, const std::string&)
{
    resyncRequested_ = true;
    Debug::LogWarning("[CommandInvoker] state resync requested after opcode " +
                      std::to_string(command.GetCommandOpCode()));
    if (onResyncNeeded) onResyncNeeded(command.GetOpCode());
}

}  // namespace BoardGame::Logic
