/*
 * Runs commands one at a time: HandleCommands moves a command from the queue to the end of the
 * history and executes it there. That last history entry then holds back the queue until it
 * reports itself finished, which may be many frames later. A command that throws is force-finished
 * and reported through onCommandFailed, while one that returns normally goes to onExecuted. The
 * history doubles as the record that the day query and the log read.
 */
#include "match/engine/CommandManager.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

void CommandManager::AddCommand(CommandPtr command)
{
    if (!command) return;
    queue_.push_back(std::move(command));
}

bool CommandManager::IsIdle() const
{
    return queue_.empty() && (history_.empty() || history_.back()->IsFinished());
}

void CommandManager::HandleCommands()
{
    if (queue_.empty()) return;
    // The last history entry is the command in progress; waiting for it keeps two commands from
    // overlapping.
    if (!history_.empty() && !history_.back()->IsFinished()) return;
    auto next = queue_.begin();
    if (admission_) {
        // Parked commands stay in order; the first admitted one goes ahead of them.
        next = std::find_if(queue_.begin(), queue_.end(), [this](const CommandPtr& c) { return admission_(*c); });
        // When the test admits nothing, the queue stays as it is and the next call tries again.
        if (next == queue_.end()) return;
    }
    CommandPtr command = *next;
    queue_.erase(next);
    // Recorded before Execute, so IsIdle and LastExecuted already see it while it runs. The local
    // pointer keeps the command alive even if Execute leads to Clear.
    history_.push_back(command);
    std::string failure;
    try {
        command->Execute();
        // Board powers are used up right after their command ran.
        if (auto* action = dynamic_cast<Command::IBoardActionHook*>(command.get())) action->ExecuteAction();
    } catch (const std::exception& e) {
        failure = e.what();
        // An empty text means success below, so an exception without a message needs a substitute.
        if (failure.empty()) failure = "exception";
    } catch (...) {
        failure = "unknown exception";
    }
    if (!failure.empty()) {
        Debug::LogError("[CommandManager] command " + command->GetCommandName() + " (opcode " +
                        std::to_string(command->GetCommandOpCode()) + ") failed: " + failure);
        // Finished without its completion: the queue moves on and the client asks for a resync.
        // Only the flag: a half-run command must not advance the host's flow.
        if (!command->IsFinished()) command->FakeFinish();
        if (onCommandFailed) onCommandFailed(*command, failure);
        // A failed command is not passed to onExecuted; observers of that callback see just the
        // ones that ran through.
        return;
    }
    if (onExecuted) onExecuted(*command);
}

std::vector<CommandPtr> CommandManager::GetTodaysCommandHistory(int day) const
{
    std::vector<CommandPtr> today;
    for (auto& command : history_)
        if (command->GetDayNumber() == day) today.push_back(command);
    return today;
}

void CommandManager::PrintMiniHistory() const
{
    if (!Debug::IsEnabled()) return;  // built for the log only
    std::ostringstream out;
    out << "[CommandManager] history (" << history_.size() << "):";
    // Shows the last five: with 8 entries start is 3 and indexes 3 to 7 are printed. A star marks
    // a command that has not finished.
    size_t start = history_.size() > 5 ? history_.size() - 5 : 0;
    for (size_t i = start; i < history_.size(); ++i)
        out << " #" << history_[i]->Number() << ' ' << history_[i]->GetCommandName()
            << (history_[i]->IsFinished() ? "" : "*");
    out << " | received " << recieveCommandNumber;
    Debug::Log(out.str());
}

void CommandManager::PrintMiniHistoryWithMessage(const std::string& message) const
{
    PrintMiniHistory();
    if (Debug::IsEnabled()) Debug::Log("[CommandManager] message: " + message);
}

size_t CommandManager::DropQueued(const std::function<bool(const Command::ICommand&)>& drop)
{
    const size_t before = queue_.size();
    std::erase_if(queue_, [&](const CommandPtr& c) { return drop(*c); });
    return before - queue_.size();
}

void CommandManager::Clear()
{
    // The command numbers and the admission test survive this. With the history gone, a command
    // still in progress no longer holds back the queue.
    queue_.clear();
    history_.clear();
}

}  // namespace BoardGame::Logic
