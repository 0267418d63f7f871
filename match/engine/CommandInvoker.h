#pragma once
// Drives one agent's command manager from the main loop: once ready, at most one command starts
// per frame. Also runs actions after the queue has drained and chains of delayed actions.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "match/engine/CommandManager.h"

namespace BoardGame::Logic {

class CommandInvoker {
public:
    // hookToLoop: register with the main loop's frame hooks (tests may tick by hand).
    explicit CommandInvoker(bool hookToLoop = true);
    ~CommandInvoker();
    CommandInvoker(const CommandInvoker&) = delete;
    CommandInvoker& operator=(const CommandInvoker&) = delete;

    void Bind(CommandManager* manager);
    CommandManager* GetManager() const { return manager_; }

    void SetReadyToExecute();
    bool IsReadyToExecute() const { return ready_; }

    // Runs the action once the queue is empty and the last command has finished.
    void AddToPendingCommandList(std::function<void()> action);
    // Runs the actions one after another: the first at once, each next `seconds` later.
    void CallActionsByDelay(std::vector<std::function<void()>> actions, double seconds);

    // One frame of work; the loop hook calls it.
    void Tick();

    // Raised when a command failed to execute: this client's state may be off the host's.
    bool IsResyncRequested() const { return resyncRequested_; }
    void ClearResyncRequest() { resyncRequested_ = false; }
    std::function<void(Command::OpCode)> onResyncNeeded;
    // A command that ran but could not apply what it carried (as a failed run does).
    void OnCommandFailed(const Command::ICommand& command, const std::string& what);

private:
    struct Delayed {
        std::deque<std::function<void()>> actions;
        double seconds;
        double dueAt;
    };

    CommandManager* manager_ = nullptr;
    bool ready_ = false;
    bool resyncRequested_ = false;
    int hook_ = -1;
    std::vector<std::function<void()>> pendingActions_;
    std::vector<Delayed> delayed_;
};

}  // namespace BoardGame::Logic
