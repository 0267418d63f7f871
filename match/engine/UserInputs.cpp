/*
 * Draws list elements and votes from the shared generator and builds a started match of bots. Each
 * draw advances that generator, so adding or removing a call shifts the results of later ones.
 */
#include "match/engine/UserInputs.h"

#include "match/engine/GameModel.h"

namespace BoardGame::Logic {

namespace {
template <typename T>
T Pick(const std::vector<T>& list, T fallback)
{
    // Returns before drawing, so an empty list leaves the generator as it was.
    if (list.empty()) return fallback;
    return list[Platform::Random::Shared().Range(0, static_cast<int>(list.size()))];
}
}  // namespace

int UserInputs::SelectRandomFromList(const std::vector<int>& list) { return Pick(list, -1); }
bool UserInputs::SelectRandomFromList(const std::vector<bool>& list) { return Pick(list, false); }
Command::LastMove UserInputs::SelectRandomFromList(const std::vector<Command::LastMove>& list)
{
    return Pick(list, Command::LastMove::Default);
}

// A rate of 1 always gives true; a rate of 0 does so only when the draw is exactly 0.
bool UserInputs::GetRandomVote(float rate) { return rate >= Platform::Random::Shared().Value(); }

std::unique_ptr<GameModel> UserInputs::GenerateTestGameModel(int playerCount, CommandInvoker* invoker)
{
    auto model = std::make_unique<GameModel>(MatchRuleSet::NightAndDay);
    std::vector<PlayerData> seats;
    for (int i = 0; i < playerCount; ++i) {
        PlayerData p;
        p.playerName = "Bot " + std::to_string(i);
        p.userId = i;
        seats.push_back(p);
    }
    model->SetPlayers(seats);
    // One role per seat, stored before AssignRoles deals them.
    model->roleSelector->SetShuffledRoles(std::vector<RoleList>(playerCount, RoleList::NormalCitizen));
    model->playerController->AssignRoles(0);
    model->StartMatch(invoker);
    return model;
}

}  // namespace BoardGame::Logic
