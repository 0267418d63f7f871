#pragma once
// Registers the command classes of the policy-card game (and of the set-up, start and finish
// shared with the other rule set) with the command factory. Idempotent.
namespace BoardGame::Logic {

void RegisterPolicyCardCommands();

}  // namespace BoardGame::Logic
