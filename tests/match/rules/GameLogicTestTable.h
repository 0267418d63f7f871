/*
 * Builds a match model with seated players and a rule controller over it, so a test starts from
 * dealt roles. The constructor fills the seats first, then creates the controller and deals, and
 * the helpers afterwards change player state through the model's own player controller. Act builds
 * the action records a test can feed to the rules.
 */
#pragma once
// A seated table for the rule tests: player i holds role i of the list, uuid "uuid-i".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/engine/GameModel.h"
#include "match/rules/GameLogicController.h"

namespace GameLogicTest {

using namespace BoardGame::Logic;
using BoardGame::Command::RoleActionsData;
using Kovra::GameLogicController;

struct GameLogicTestTable {
    explicit GameLogicTestTable(const std::vector<RoleList>& roles, MatchRuleSet rules = MatchRuleSet::NightAndDay)
        : model(rules)
    {
        std::vector<PlayerData> seats;
        for (size_t i = 0; i < roles.size(); ++i) {
            PlayerData p;
            p.playerName = "player" + std::to_string(i);
            // The id equals the seat index, so in TenSeats id 3 is the Doctor.
            p.userId = static_cast<int>(i);
            p.uuid = "uuid-" + std::to_string(i);
            seats.push_back(p);
        }
        model.SetPlayers(seats);
        logic = std::make_unique<GameLogicController>(model);
        // The result is kept, not asserted, so a test can check a refused deal itself.
        dealt = logic->ApplyRoles(roles);
    }

    PlayerController& Players() { return *model.playerController; }
    void Out(std::initializer_list<int> ids)
    {
        for (int id : ids) Players().SetSpectatorState(id);
    }
    // The id must belong to a player who already has a role.
    void SetUses(int id, int count) { Players().GetRoleOfPlayer(id)->SetAbilityUseCount(count); }

    // Declared before logic, so it is destroyed after it.
    GameModel model;
    std::unique_ptr<GameLogicController> logic;
    bool dealt = false;
};

// Act(3, RoleList::Doctor, 0) leaves selectedRole as None.
inline RoleActionsData Act(int selector, RoleList role, int target, RoleList guess = RoleList::None)
{
    RoleActionsData a;
    a.selectorId = selector;
    a.role = role;
    a.selectedId = target;
    a.selectedRole = guess;
    return a;
}

// The night-and-day table most tests use.
//   0 Godfather, 1 DrLecter, 2 NormalKovra, 3 Doctor, 4 Detective, 5 Professional,
//   6 Psychiatrist, 7 DieHard, 8 Mayor, 9 NormalCitizen
inline std::vector<RoleList> TenSeats()
{
    return {RoleList::Godfather,    RoleList::DrLecter,     RoleList::NormalKovra, RoleList::Doctor,
            RoleList::Detective,    RoleList::Professional, RoleList::Psychiatrist, RoleList::DieHard,
            RoleList::Mayor,        RoleList::NormalCitizen};
}

}  // namespace GameLogicTest
