#pragma once
// Whole night-and-day matches headless: one agent per seat on the offline bus, each with its
// game model, its night-and-day match and bot ports; agent 0 hosts. Everything runs on the
// simulated loop and UTC clock, so a match with all its time-outs takes no wall time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "match/commands/nightday/NightDayCommands.h"
#include "match/commands/nightday/NightDayFlow.h"
#include "match/commands/nightday/NightDayMatch.h"
#include "match/engine/GameplayControllers.h"
#include "match/engine/IMessageTransferer.h"
#include "match/ports/BotPorts.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/UtcClock.h"
#include "tests/sim/NightDayAssets.h"

namespace NightDaySim {

using namespace BoardGame::Logic;

// Records what the host sends to the game server outside the match channel (the 6969 record).
struct RecordingTransferer : EssentialServices::Network::IMessageTransferer {
    struct Sent {
        int opCode;
        std::string text;
    };
    std::vector<Sent> sent;
    EssentialServices::Network::MatchType GetMatchType() const override { return {}; }
    void SendToLogicalIds(int opCode, const std::string& message, const std::optional<std::vector<int>>&) override
    {
        sent.push_back({opCode, message});
    }
    void DispatchReceivedMessage(int, const std::string&, int) override {}
    void AddMessageListener(EssentialServices::Network::MessageListener) override {}
    void SetAckCallBack(std::function<void(int)>) override {}
};

struct Table {
    static constexpr double kFrame = 0.25;
    static constexpr float timeScale = 0.5f;

    explicit Table(int seats, uint64_t seed, bool bots = true) : count(seats)
    {
        Platform::Debug::SetEnabled(std::getenv("PV_SIM_LOG") != nullptr);
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 56));
        Platform::Random::Shared().Seed(seed);
        config = std::make_shared<GameConfig>(NightAndDayConfig());
        // Every step at half its length: the simulated match is shorter, and each wait still
        // outlasts a bot's longest thinking time.
        auto timers = std::make_shared<TimersConfig>(config->timersConfig ? *config->timersConfig : TimersConfig{});
        timers->SetTimeScale(timeScale);
        config->timersConfig = timers;
        agents = std::make_unique<MultipleAgentGameplayController>(seats, true, MatchRuleSet::NightAndDay);
        for (int i = 0; i < seats; ++i) Seat(i, bots);
    }
    ~Table()
    {
        for (auto& ports : bots)
            if (ports) ports->Detach();
        matches.clear();
        bots.clear();
        agents.reset();
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSystem();
        Platform::Debug::SetEnabled(true);
    }

    // The host's last commands, for a failure message.
    std::string HostTail(size_t n = 25) const
    {
        const auto& history = Host().commandManager.GetHistory();
        std::string out;
        for (size_t i = history.size() > n ? history.size() - n : 0; i < history.size(); ++i)
            out += std::to_string(history[i]->GetCommandOpCode()) + ":" + history[i]->GetCommandName() +
                   (history[i]->IsFinished() ? "" : "(open)") + " ";
        return out + " phase " + std::to_string(static_cast<int>(Host().commandChecker.GetGameState())) +
               " in game " + std::to_string(Host().playerController->GetPlayerIds(true).size());
    }

    void Seat(int i, bool withBot)
    {
        auto* agent = agents->GetAgent(i);
        std::vector<PlayerData> seats;
        for (int s = 0; s < count; ++s) {
            PlayerData p;
            p.playerName = "p" + std::to_string(s);
            p.userId = s;
            p.uuid = "uuid-" + std::to_string(s);
            seats.push_back(p);
        }
        agent->gameModel->SetPlayers(seats);
        NightDaySettings settings;
        settings.gameConfig = config;
        settings.resultsTransferer = &results[i];
        if (matches.size() <= static_cast<size_t>(i)) matches.resize(static_cast<size_t>(i) + 1);
        matches[static_cast<size_t>(i)] = std::make_unique<NightDayMatch>(*agent->gameModel, settings);
        if (withBot) {
            if (bots.size() <= static_cast<size_t>(i)) bots.resize(static_cast<size_t>(i) + 1);
            bots[static_cast<size_t>(i)] = std::make_unique<BoardGame::Kovra::Port::BotPorts>(
                BotBehaviours(),
                config->timersConfig ? *config->timersConfig : TimersConfig{});
            bots[static_cast<size_t>(i)]->Attach(*agent);
        }
    }

    GameModel& Model(int i) const { return *agents->GetAgent(i)->gameModel; }
    bool Present(int i) const { return agents->GetAgent(i) != nullptr && !skip.count(i); }

    // The host leaves the match: its agent is gone, the next seat takes over from its own state.
    void HostLeaves()
    {
        const int old = hostIndex;
        Drop(old);
        skip.insert(old);
        hostIndex = old + 1;
        for (int i = 0; i < count; ++i)
            if (agents->GetAgent(i)) agents->GetAgent(i)->network->SetHostLogicalId(hostIndex);
        agents->GetAgent(hostIndex)->network->NotifyBecameHost();
        for (int i = 0; i < count; ++i)
            if (i != hostIndex && agents->GetAgent(i)) agents->GetAgent(i)->network->NotifyLeaveForClient(old);
        agents->GetAgent(hostIndex)->network->NotifyLeaveForHost(old);
    }

    // A client's agent is lost and built anew; it asks the host for the match state.
    void Rejoin(int seat)
    {
        Drop(seat);
        auto net = std::make_unique<EssentialServices::Network::OfflineMatchStateNetworkModel>(agents->Bus(), seat);
        net->SetHostLogicalId(hostIndex);
        agents->agents[static_cast<size_t>(seat)] =
            std::make_unique<SingleAgentGameplayController>(seat, std::move(net), MatchRuleSet::NightAndDay);
        auto* agent = agents->GetAgent(seat);
        agent->gameModel->playerController->isBot = true;
        agent->gameModel->playerController->localPlayerId = seat;
        agent->invoker->SetReadyToExecute();
        agent->gameModel->StartPendingMode();
        executed.erase(seat);
        snapshots[static_cast<size_t>(seat)].clear();
        skip.insert(seat);  // its numbering starts again; compared at the end
        Seat(seat, true);
        for (int i = 0; i < count; ++i)
            if (i != seat && i != hostIndex && agents->GetAgent(i)) agents->GetAgent(i)->network->NotifyRejoinForClient(seat);
        agents->GetAgent(hostIndex)->network->NotifyRejoinForHost(seat);
        // Its rejoin request, as the server passes it on (the rejoiner's own copy only sets its
        // session ready): the host serves it on this.
        for (int i = 0; i < count; ++i)
            if (i != seat && agents->GetAgent(i))
                agents->GetAgent(i)->router->OnMessage(199, std::to_string(seat), EssentialServices::Network::kUnknownSender);
    }

    void Drop(int seat)
    {
        if (static_cast<size_t>(seat) < bots.size() && bots[static_cast<size_t>(seat)]) {
            bots[static_cast<size_t>(seat)]->Detach();
            bots[static_cast<size_t>(seat)].reset();
        }
        matches[static_cast<size_t>(seat)].reset();
        agents->agents[static_cast<size_t>(seat)].reset();
    }
    GameModel& Host() const { return Model(hostIndex); }
    NightDayMatch& Match(int i) const { return *matches[static_cast<size_t>(i)]; }

    void Start() { Host().StartMatch(agents->GetAgent(hostIndex)->invoker.get()); }

    // The state every agent must agree on after each command: who holds which role with what
    // uses left, who is out, the queues, tallies, cards and the day. Cheap enough for every
    // command; the full rejoin snapshot is compared at the end of the match.
    static std::string Snapshot(const GameModel& model)
    {
        const auto& players = *model.playerController;
        std::string s;
        auto num = [&s](int v) { s += std::to_string(v) + ','; };
        auto list = [&](const std::vector<int>& ids) {
            s += '[';
            for (int id : ids) num(id);
            s += ']';
        };
        for (const auto& player : players.players) {
            num(player->GetUserId());
            if (player->role) {
                RoleSaveData role = player->role->SaveRoleData();
                num(static_cast<int>(role.roleType));
                num(role.abilityUsed);
                num(role.limitedAbilityUsed);
                num(role.shieldUsed);
            }
            num(player->isOutOfGame);
            num(player->canRequestChallenge);
        }
        s += "|";
        list(std::vector<int>(players.spectators.begin(), players.spectators.end()));
        list(players.speakers);
        list(players.inDefensePlayers);
        list(players.exitingPlayers);
        num(players.lastExitedPlayerId);
        num(players.tempKovraId);
        num(players.silencedId);
        for (const auto& [id, n] : players.handshakeTally) num(id * 100 + n);
        num(static_cast<int>(players.roleActions.size()));
        BoardGame::Command::Json lastMove = BoardGame::Command::Json::object();
        players.lastMoveModel.ToJson(lastMove);
        s += lastMove.dump();
        s += "|";
        num(model.dayCounter);
        num(model.isNight);
        num(model.winnerSide);
        num(static_cast<int>(model.commandChecker.GetGameState()));
        for (const auto& [id, votes] : model.initialVotes) {
            num(id);
            list(votes);
        }
        for (const auto& [id, votes] : model.finalVotes) {
            num(id);
            list(votes);
        }
        return s;
    }

    static std::string FullSnapshot(const GameModel& model)
    {
        BoardGame::Command::Json game = BoardGame::Command::Json::object();
        model.BackupData().ToJson(game);
        return game.dump() + "|" + const_cast<GameModel&>(model).gameStateDataManager.BackupAllData();
    }

    // Commands of the host's numbering an agent has executed (player messages excluded).
    int Executed(int agent) const
    {
        const auto& history = Model(agent).commandManager.GetHistory();
        auto& [seen, n] = executed[agent];
        for (; seen < history.size(); ++seen)
            if (history[seen]->GetCommandOpCode() != 32 && history[seen]->GetCommandOpCode() != 43) ++n;
        return n;
    }

    // Ticks until the host's match is over (or the time limit); records each agent's state
    // after each command it executed and checks the clients against the host.
    bool Run(double limitSeconds = 6 * 3600.0, const std::function<bool()>& pauseWhen = nullptr)
    {
        double elapsed = 0;
        if (snapshots.empty()) snapshots.assign(static_cast<size_t>(count), {});
        while (elapsed < limitSeconds) {
            Platform::Loop::Main().Tick(kFrame);
            elapsed += kFrame;
            Record();
            if (Host().IsGameEnded() && AllCaughtUp()) return true;
            if (pauseWhen && pauseWhen()) return false;
        }
        return false;
    }

    // The host's executed commands of its own numbering.
    int HostExecuted() const { return Executed(hostIndex); }

    void Record()
    {
        for (int i = 0; i < count; ++i) {
            if (!agents->GetAgent(i)) continue;
            auto& mine = snapshots[static_cast<size_t>(i)];
            const int done = Executed(i);
            if (done > 0 && mine.find(done) == mine.end()) mine[done] = Snapshot(Model(i));
        }
    }

    bool AllCaughtUp() const
    {
        const int host = Executed(hostIndex);
        for (int i = 0; i < count; ++i)
            if (Present(i) && Executed(i) < host) return false;
        return true;
    }

    // The first command after which a client's state differs from the host's, or -1.
    int FirstDisagreement(int client, std::string* detail = nullptr) const
    {
        const auto& host = snapshots[static_cast<size_t>(hostIndex)];
        for (const auto& [number, state] : snapshots[static_cast<size_t>(client)]) {
            // The host alone shuffles the roles at set-up; the start command hands them out.
            if (number < 2) continue;
            auto it = host.find(number);
            if (it == host.end()) continue;
            if (it->second != state) {
                if (detail) {
                    size_t at = 0;
                    while (at < state.size() && at < it->second.size() && state[at] == it->second[at]) ++at;
                    const size_t from = at > 150 ? at - 150 : 0;
                    *detail = "host: ..." + it->second.substr(from, 400) + "\nclient: ..." + state.substr(from, 400);
                }
                return number;
            }
        }
        return -1;
    }

    template <typename Cmd>
    std::vector<const Cmd*> HostCommands() const
    {
        std::vector<const Cmd*> found;
        for (const auto& command : Host().commandManager.GetHistory())
            if (auto* typed = dynamic_cast<const Cmd*>(command.get())) found.push_back(typed);
        return found;
    }

    int count;
    int hostIndex = 0;
    std::set<int> skip;
    std::shared_ptr<GameConfig> config;
    std::unique_ptr<MultipleAgentGameplayController> agents;
    std::vector<std::unique_ptr<NightDayMatch>> matches;
    std::vector<std::unique_ptr<BoardGame::Kovra::Port::BotPorts>> bots;
    std::map<int, RecordingTransferer> results;
    std::vector<std::map<int, std::string>> snapshots;
    mutable std::map<int, std::pair<size_t, int>> executed;  // agent -> (history read, count)
};

}  // namespace NightDaySim
