#pragma once
// Queues received commands and starts the next one only when the last executed one has
// finished. The invoker calls HandleCommands once per frame.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/engine/ICommand.h"

namespace BoardGame::Logic {

using CommandPtr = std::shared_ptr<Command::ICommand>;

class CommandManager {
public:
    // Queues a decoded command.
    void AddCommand(CommandPtr command);

    // Starts at most one queued command. A command that throws from Execute is logged with its
    // opcode, marked finished and reported to onCommandFailed, so the queue never stalls.
    void HandleCommands();

    int GetNewCommandNumber() { return ++lastCommandNumber_; }
    // The host's counter continues from the last received number after a host change.
    void SetLastCommandNumber(int n) { lastCommandNumber_ = n; }
    int GetLastCommandNumber() const { return lastCommandNumber_; }

    // Number of the last command this manager received (name kept as on the wire).
    int recieveCommandNumber = 0;
    void SetReceiveCommandNumber(int n) { recieveCommandNumber = n; }

    std::vector<CommandPtr> GetTodaysCommandHistory(int day) const;
    const std::vector<CommandPtr>& GetHistory() const { return history_; }
    size_t QueuedCount() const { return queue_.size(); }
    bool IsQueueEmpty() const { return queue_.empty(); }
    // True when nothing is queued and the last executed command has finished.
    bool IsIdle() const;
    CommandPtr LastExecuted() const { return history_.empty() ? nullptr : history_.back(); }

    void PrintMiniHistory() const;
    void PrintMiniHistoryWithMessage(const std::string& message) const;

    // Pending mode: while an admission test is set, only commands it admits leave the queue
    // (the first admitted one, ahead of the parked ones, which keep their order).
    void SetAdmission(std::function<bool(const Command::ICommand&)> admits) { admission_ = std::move(admits); }
    void ClearAdmission() { admission_ = nullptr; }
    bool InPendingMode() const { return static_cast<bool>(admission_); }

    std::function<void(const Command::ICommand&, const std::string& what)> onCommandFailed;
    // Called after each command's Execute (and board action), for observers such as tests.
    std::function<void(const Command::ICommand&)> onExecuted;

    // Removes the queued commands the test picks, keeping the others in order; answers how many.
    size_t DropQueued(const std::function<bool(const Command::ICommand&)>& drop);

    void Clear();

private:
    std::deque<CommandPtr> queue_;
    std::vector<CommandPtr> history_;
    int lastCommandNumber_ = 0;
    std::function<bool(const Command::ICommand&)> admission_;
};

}  // namespace BoardGame::Logic
