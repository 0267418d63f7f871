/*
 * Runs the match by stepping one shared loop. The constructor builds every seat and starts the
 * match from seat 0. Each Frame then ticks the loop, during which the onExecuted callbacks fill
 * snapshots_, and Compare checks the clients' entries against those of host_. Run and RunUntil
 * repeat Frame, while host changes, drops and rejoins go through Destroy and Build, with present_
 * telling which seats exist. Loop, clock, random generator and debug switches are process-wide, so
 * two simulations must not be alive at once.
 */
#include "tests/sim/PolicySimHarness.h"

#include <chrono>
#include <cstdlib>

#include "foundation/JsonSerializer.h"
#include "platform/core/Debug.h"

#include "match/engine/OfflineMessageBus.h"

namespace PolicySim {

using Logic::MatchRuleSet;

namespace {

// The backup text without one top-level entry, cut out as text (entries are flat objects of
// the state models; a parse per command and seat would cost more than the match).
std::string WithoutEntry(std::string text, const std::string& id)
{
    // The quotes and the colon make this match a whole key in compact JSON, with no space after
    // the colon. With id "uhr", {"a":1,"uhr":{"x":2},"b":3} becomes {"a":1,"b":3}. A missing key,
    // or a value that is not an object, leaves the text as it was.
    const std::string key = "\"" + id + "\":";
    size_t start = text.find(key);
    if (start == std::string::npos) return text;
    size_t i = start + key.size();
    if (i >= text.size() || text[i] != '{') return text;
    int depth = 0;
    bool inString = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skipping the escaped character keeps \" from ending the string early; braces inside
            // strings must not count towards the depth.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{') ++depth;
        else if (c == '}' && --depth == 0) break;
    }
    // One comma goes with the entry so that the rest stays valid JSON: the one after it, or for a
    // last entry the one before it, as in {"a":1,"uhr":{}} becoming {"a":1}.
    size_t end = i + 1;
    if (end < text.size() && text[end] == ',') ++end;
    else if (start > 0 && text[start - 1] == ',') --start;
    text.erase(start, end - start);
    return text;
}

}  // namespace

PolicyMatchSim::PolicyMatchSim(int playerCount, uint64_t seed, SimOptions options)
    : playerCount_(playerCount), options_(options)
{
    // The variable only has to exist; its value is not looked at.
    const bool logs = std::getenv("PV_SIM_LOG") != nullptr;
    Platform::Debug::SetStderrSink(logs);
    Platform::Debug::SetEnabled(logs);
    // The shared loop, clock and generator are set before any agent is built, so that nothing in
    // the match starts from the real time or from an earlier run's random state.
    Platform::Loop::Main().Reset();
    Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point(std::chrono::seconds(1767139200)));
    Platform::Random::Shared().Seed(seed);
    data_ = PolicyCardGameData();
    agents_ = std::make_unique<Logic::MultipleAgentGameplayController>(playerCount, true, MatchRuleSet::PolicyCard);
    // Build indexes all of these by seat, so they get their full size first. snapshots_ must not
    // be resized afterwards, because each seat's callback holds a reference to its element.
    bots_.resize(playerCount);
    silent_.resize(playerCount);
    contrary_.resize(playerCount);
    matches_.resize(playerCount);
    present_.assign(playerCount, false);
    snapshots_.resize(playerCount);
    // Every seat has its ports, match and callback before StartMatch, so recording is in place
    // from the first command on.
    for (int seat = 0; seat < playerCount; ++seat) Build(seat, false);
    auto* host = Agent(0);
    host->gameModel->StartMatch(host->invoker.get());
}

PolicyMatchSim::~PolicyMatchSim()
{
    // Seats go before agents_, since Destroy reaches into agents_->agents to detach ports and
    // clear callbacks.
    for (int seat = 0; seat < playerCount_; ++seat)
        if (present_[seat]) Destroy(seat);
    agents_.reset();
    Platform::Loop::Main().Reset();
    Platform::UtcClock::UseSystem();
    Platform::Debug::SetEnabled(true);
    Platform::Debug::SetStderrSink(true);
}

// Everything here derives from the seat number, so a rejoining seat gets the same players as the
// others: seat 2 is "bot 3" with userId 2 and "uuid-2".
Logic::PolicyCardSettings PolicyMatchSim::Settings() const
{
    Logic::PolicyCardSettings settings;
    settings.logicData = data_;
    settings.gameConfig = PolicyCardConfig();
    // The silent ports never start a host timer, unlike the contrary ones, so with them the flow
    // has to keep the timers or no choice would ever time out.
    settings.flowHostTimers = options_.flowHostTimers || options_.silent;
    for (int seat = 0; seat < playerCount_; ++seat) {
        Logic::PlayerData player;
        player.playerName = "bot " + std::to_string(seat + 1);
        player.userId = seat;
        player.uuid = "uuid-" + std::to_string(seat);
        settings.players.push_back(player);
        Logic::UserSmallData user;
        user.uuid = player.uuid;
        user.username = player.playerName;
        settings.users.push_back(user);
    }
    return settings;
}

// At the start the agents already exist inside agents_ and only need ports, a match and a
// callback. A rejoining seat lost its agent in Destroy, so a new one is made first.
void PolicyMatchSim::Build(int seat, bool rejoining)
{
    auto& agent = agents_->agents[seat];
    if (rejoining) {
        auto net = std::make_unique<EssentialServices::Network::OfflineMatchStateNetworkModel>(agents_->Bus(), seat);
        // The host may have moved since the match began, so the new network model is told the
        // current one.
        net->SetHostLogicalId(host_);
        agent = std::make_unique<Logic::SingleAgentGameplayController>(seat, std::move(net), MatchRuleSet::PolicyCard);
        agent->gameModel->playerController->isBot = seat != 0;
        agent->invoker->SetReadyToExecute();
        // While pending, the seat records no snapshots, and IsFinished stays false until it has
        // caught up.
        agent->gameModel->StartPendingMode();
    }
    const auto* repository = BotBehaviours();
    Logic::TimersConfig timers = PolicyCardConfig()->timersConfig ? *PolicyCardConfig()->timersConfig : Logic::TimersConfig{};
    // Exactly one kind of ports is created per seat, and silent wins if both options are set.
    // Destroy relies on the other two pointers being null.
    if (options_.silent) {
        silent_[seat] = std::make_unique<SilentPorts>(repository, timers);
        Kovra::Port::Attach(*agent, *silent_[seat]);
    } else if (options_.contrary) {
        contrary_[seat] = std::make_unique<ContraryPorts>(repository, timers);
        Kovra::Port::Attach(*agent, *contrary_[seat]);
    } else {
        bots_[seat] = std::make_unique<Kovra::Port::BotPorts>(repository, timers);
        bots_[seat]->Attach(*agent);
    }
    matches_[seat] = std::make_unique<Logic::PolicyCardMatch>(*agent->gameModel, Settings());
    present_[seat] = true;
    // The reference stays valid for the life of the simulation. Clearing drops whatever an earlier
    // agent on this seat recorded, so it is not compared with the new one's states.
    auto& snapshots = snapshots_[seat];
    snapshots.clear();
    auto* model = agent->gameModel.get();
    model->commandManager.onExecuted = [model, &snapshots](const Command::ICommand& command) {
        const auto op = command.GetOpCode();
        // Commands with these two opcodes, and those run in pending mode, leave no snapshot and so
        // take no part in the comparison.
        if (op == Command::OpCode::MessageCommand || op == Command::OpCode::SendReact) return;
        if (model->IsInPendingMode()) return;
        // The host alone learns of a rejoin before serving it: its list of unserved rejoins
        // ("uhr") is its own bookkeeping until the next sync, and is left out.
        snapshots[command.Number()] = WithoutEntry(model->gameStateDataManager.BackupAllData(), "uhr");
    };
}

// Takes the seat apart in reverse order of dependence. The match and the ports refer to the agent,
// so they go while it still exists, and the agent goes last.
void PolicyMatchSim::Destroy(int seat)
{
    auto& agent = agents_->agents[seat];
    // Cleared first, so that nothing executed during the teardown can still write a snapshot.
    if (agent) agent->gameModel->commandManager.onExecuted = nullptr;
    matches_[seat].reset();
    if (bots_[seat]) bots_[seat]->Detach();
    bots_[seat].reset();
    if (silent_[seat] && agent) Kovra::Port::Detach(*agent, *silent_[seat]);
    if (contrary_[seat] && agent) Kovra::Port::Detach(*agent, *contrary_[seat]);
    silent_[seat].reset();
    contrary_[seat].reset();
    agent.reset();
    present_[seat] = false;
    snapshots_[seat].clear();
}

// Null for a dropped seat, which lets callers loop over all seat numbers and skip the gaps.
Logic::SingleAgentGameplayController* PolicyMatchSim::Agent(int seat) const
{
    return present_[seat] ? agents_->agents[seat].get() : nullptr;
}

Logic::PolicyCardMatch* PolicyMatchSim::Match(int seat) const { return present_[seat] ? matches_[seat].get() : nullptr; }

// Dropped seats do not hold up the end of the match, but a rejoiner still in pending mode does.
bool PolicyMatchSim::IsFinished() const
{
    for (int seat = 0; seat < playerCount_; ++seat) {
        auto* agent = Agent(seat);
        if (!agent) continue;
        if (agent->gameModel->IsInPendingMode()) return false;
        if (!agent->gameModel->IsGameEnded()) return false;
    }
    return true;
}

int PolicyMatchSim::Winner() const
{
    auto* host = Agent(host_);
    return host ? host->gameModel->winnerSide : -1;
}

int PolicyMatchSim::HostCommandCount() const
{
    auto* host = Agent(host_);
    return host ? static_cast<int>(host->gameModel->commandManager.GetHistory().size()) : 0;
}

std::set<Command::OpCode> PolicyMatchSim::HostOpCodes() const
{
    std::set<Command::OpCode> ops;
    if (auto* host = Agent(host_))
        for (const auto& command : host->gameModel->commandManager.GetHistory()) ops.insert(command->GetOpCode());
    return ops;
}

std::string PolicyMatchSim::HostTail(size_t n) const
{
    auto* host = Agent(host_);
    if (!host) return "no host";
    const auto& history = host->gameModel->commandManager.GetHistory();
    std::string text;
    // The test avoids an unsigned wrap-around: 25 commands with n = 20 start at index 5, while 3
    // commands start at 0.
    for (size_t i = history.size() > n ? history.size() - n : 0; i < history.size(); ++i)
        text += " " + std::to_string(history[i]->GetCommandOpCode()) + (history[i]->IsFinished() ? "" : "(open)");
    text += " | step " + std::to_string(static_cast<int>(Match(host_)->flow->CurrentStep())) + " phase " +
            std::to_string(static_cast<int>(host->gameModel->commandChecker.GetGameState())) + " t=" +
            std::to_string(Platform::Loop::Main().Time());
    return text;
}

// Client entries are used up as they are matched, while the host's stay for slower seats. After
// ChangeHost the new host's own map becomes the reference, holding at first only what had not been
// matched yet.
void PolicyMatchSim::Compare()
{
    auto& reference = snapshots_[host_];
    for (int seat = 0; seat < playerCount_; ++seat) {
        if (seat == host_ || !present_[seat]) continue;
        auto& mine = snapshots_[seat];
        for (auto it = mine.begin(); it != mine.end();) {
            auto ref = reference.find(it->first);
            // The client is ahead of the host's record here, so its entry waits for a later frame.
            if (ref == reference.end()) {
                ++it;
                continue;
            }
            ++compared_;
            // Only the first difference is described, since later ones tend to follow from it;
            // counting and erasing go on regardless.
            if (desync_.empty() && ref->second != it->second) {
                desync_ = "seat " + std::to_string(seat) + " differs from the host after command " +
                          std::to_string(it->first);
                // Parsing is left to this point because equal states need only a text comparison.
                // If either text does not parse to an object, the message keeps just its first
                // line.
                auto a = Foundation::JsonSerializer::Parse(ref->second, 1 << 24);
                auto b = Foundation::JsonSerializer::Parse(it->second, 1 << 24);
                if (a && b && a.value->is_object() && b.value->is_object())
                    for (auto& [key, value] : a.value->items())
                        if (!b.value->contains(key) || b.value->at(key) != value)
                            desync_ += "\n  " + key + " host: " + value.dump() + "\n  " + key +
                                       " seat: " + (b.value->contains(key) ? b.value->at(key).dump() : "none");
            }
            it = mine.erase(it);
        }
    }
    // The host's own record of a command is kept until every seat has passed it.
    if (reference.size() > 64) {
        // Starts at the host's newest number and falls to the lowest one a client still has
        // waiting, with a margin of 64. With the newest at 300 and a seat waiting at 250, entries
        // below 186 go; with nobody waiting, those below 236.
        int oldest = reference.rbegin()->first;
        for (int seat = 0; seat < playerCount_; ++seat)
            if (seat != host_ && present_[seat] && !snapshots_[seat].empty())
                oldest = std::min(oldest, snapshots_[seat].begin()->first);
        reference.erase(reference.begin(), reference.lower_bound(oldest - 64));
    }
}

void PolicyMatchSim::Frame()
{
    Platform::Loop::Main().Tick(0.5);
    Compare();
}

bool PolicyMatchSim::RunUntil(const std::function<bool()>& predicate)
{
    auto& loop = Platform::Loop::Main();
    while (loop.Time() < options_.maxSimulatedSeconds && HostCommandCount() < options_.maxCommands) {
        Frame();
        // Tested before IsFinished, so a predicate that comes true in the very frame that ends the
        // match still counts.
        if (predicate()) return true;
        if (IsFinished()) return false;
    }
    return false;
}

bool PolicyMatchSim::Run()
{
    // The result is ignored because the extra frames below may change the state; it is read afresh
    // at the end.
    RunUntil([this] { return IsFinished(); });
    // A few more frames so that late completions show up in the comparison.
    for (int i = 0; i < 10; ++i) Frame();
    return IsFinished();
}

void PolicyMatchSim::ChangeHost()
{
    const int old = host_;
    Destroy(old);
    // Wraps round: with 5 seats, host 4 is followed by seat 0, and dropped seats are passed over.
    // At least one other seat must be present, or the search has no end.
    host_ = (old + 1) % playerCount_;
    while (!present_[host_]) host_ = (host_ + 1) % playerCount_;
    // Every network learns the new host id before any notice goes out, so that handlers reacting
    // to the notices already see the right host.
    for (int seat = 0; seat < playerCount_; ++seat)
        if (present_[seat]) agents_->agents[seat]->network->SetHostLogicalId(host_);
    auto& next = *agents_->agents[host_];
    next.network->NotifyBecameHost();
    next.network->NotifyLeaveForHost(old);
    for (int seat = 0; seat < playerCount_; ++seat)
        if (present_[seat] && seat != host_) agents_->agents[seat]->network->NotifyLeaveForClient(old);
}

// For clients only: host_ is not moved here, so a leaving host has to go through ChangeHost.
void PolicyMatchSim::DropClient(int seat)
{
    Destroy(seat);
    for (int other = 0; other < playerCount_; ++other) {
        if (!present_[other]) continue;
        auto& network = *agents_->agents[other]->network;
        if (other == host_)
            network.NotifyLeaveForHost(seat);
        else
            network.NotifyLeaveForClient(seat);
    }
}

void PolicyMatchSim::RejoinClient(int seat)
{
    // The seat must be back on the bus before the others are told, since the host may answer it at
    // once.
    Build(seat, true);
    for (int other = 0; other < playerCount_; ++other) {
        if (!present_[other] || other == seat) continue;
        auto& network = *agents_->agents[other]->network;
        network.NotifyRejoinForClient(seat);
        if (other == host_) network.NotifyRejoinForHost(seat);
    }
    // Its rejoin request, as the server passes it on (the rejoiner's own copy only sets its
    // session ready): the host serves it on this.
    for (int other = 0; other < playerCount_; ++other)
        if (present_[other] && other != seat)
            agents_->agents[other]->router->OnMessage(199, std::to_string(seat), EssentialServices::Network::kUnknownSender);
}

}  // namespace PolicySim
