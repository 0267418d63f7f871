#include "match/commands/messages/HostMessageGuard.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "match/commands/CommandDataList.h"
#include "match/commands/CommandRegistry.h"
#include "match/commands/messages/MessageCommand.h"
#include "match/commands/messages/PlayerMessageRecords.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/GameModel.h"
#include "match/engine/IMessageTransferer.h"

namespace BoardGame::Command {

using Logic::MessageOpcodes;
using Logic::PolicyCardModel;
using Logic::PolicySelection;

static_assert(HostMessageGuard::UnknownSender == EssentialServices::Network::kUnknownSender);

namespace {

GuardVerdict Refuse(std::string reason) { return GuardVerdict{false, std::move(reason)}; }
GuardVerdict Accept() { return GuardVerdict{}; }

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// The record of the last command of that opcode the host has run: the step being answered.
template <typename TData>
std::unique_ptr<TData> LastStep(const Logic::GameModel& host, OpCode code)
{
    const auto& history = host.commandManager.GetHistory();
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (!*it || (*it)->GetOpCode() != code) continue;
        return CommandRegistry::DecodeAs<TData>(static_cast<int>(code), (*it)->ToString());
    }
    return nullptr;
}

std::string Num(int v) { return std::to_string(v); }

class Checker {
public:
    Checker(const Logic::GameModel& host, const MessageCommandData& message, int sender)
        : host_(host), message_(message), sender_(sender), known_(sender != HostMessageGuard::UnknownSender),
          hooks_(host.hostMessageGuardHooks)
    {
    }

    GuardVerdict Run()
    {
        switch (message_.messageOpcode) {
        case MessageOpcodes::DoctorAction:
        case MessageOpcodes::ProfessionalAction:
        case MessageOpcodes::DetectiveAction:
        case MessageOpcodes::DieHardAction:
        case MessageOpcodes::PsychiatristAction:
        case MessageOpcodes::KovraAction:
        case MessageOpcodes::DrLecterHealAction:
        case MessageOpcodes::TempKovraAction: return NightAction();
        case MessageOpcodes::MayorAction: return Mayor();
        case MessageOpcodes::InitialVote: return InitialVote();
        case MessageOpcodes::FinalVote: return FinalVote();
        case MessageOpcodes::LastMoveSelect: return LastMove();
        case MessageOpcodes::VertigoSelect: return ExitTarget<WaitForVertigoSelectCommandData>(OpCode::WaitForVertigoSelect);
        case MessageOpcodes::GreenPathSelect:
            return ExitTarget<WaitForGreenPathSelectCommandData>(OpCode::WaitForGreenPathSelect);
        case MessageOpcodes::RedCarpetSelect:
            return ExitTarget<WaitForRedCarpetSelectCommandData>(OpCode::WaitForRedCarpetSelect);
        case MessageOpcodes::BeautifulMindSelect: return BeautifulMind();
        case MessageOpcodes::RequestChallenge: return RequestChallenge();
        case MessageOpcodes::AcceptChallenge: return AcceptChallenge();
        case MessageOpcodes::HandshakeSelect: return Handshake();
        case MessageOpcodes::ActivateVoice: return ActivateVoice();
        case MessageOpcodes::ChancellorCandidate: return ChancellorCandidate();
        case MessageOpcodes::ElectionVote: return ElectionVote();
        case MessageOpcodes::PresidentDiscardCard: return PresidentDiscard();
        case MessageOpcodes::ChancellorDiscardPolicy: return ChancellorPolicy();
        case MessageOpcodes::ExecutePlayer: return Execute();
        case MessageOpcodes::InspectSelect: return Inspect();
        case MessageOpcodes::VetoConfirm: return VetoConfirm();
        case MessageOpcodes::ReserveVoiceChat: return TextId<ReserveVoiceChatMessageData>();
        case MessageOpcodes::CancelVoiceChatReserve: return TextId<CancelVoiceChatMessageData>();
        case MessageOpcodes::DeclarePlayerPartyType: return DeclareParty();
        case MessageOpcodes::SpecialElection: return SpecialElection();
        case MessageOpcodes::ChangeChancellor: return ChangeChancellor();
        case MessageOpcodes::RechargeSpeechTime: return Recharge();
        case MessageOpcodes::SendEmote: return Emote();
        default: return Accept();  // chat and history requests name no player
        }
    }

private:
    template <typename T>
    std::optional<T> Payload() const
    {
        return FromPayloadText<T>(message_.message);
    }

    GuardVerdict Unreadable() const { return Refuse("payload unreadable"); }

    // The ids inside the payload must name the sender.
    GuardVerdict SameSender(int named, const char* field) const
    {
        if (known_ && named != sender_)
            return Refuse(std::string(field) + " " + Num(named) + " is not the sender " + Num(sender_));
        return Accept();
    }
    GuardVerdict Holder(int holder, const char* what) const
    {
        if (known_ && holder != sender_)
            return Refuse("sender " + Num(sender_) + " is not the " + what + " (" + Num(holder) + ")");
        return Accept();
    }

    int ActingPresident() const
    {
        if (hooks_.actingPresidentId) return hooks_.actingPresidentId();
        return host_.governmentCabinetModel.presidentId;
    }

    std::vector<int> InGame() const { return host_.playerController->GetPlayerIds(true); }

    // ---- night-and-day ----

    GuardVerdict NightAction() const
    {
        auto action = Payload<RoleActionsData>();
        if (!action) return Unreadable();
        return SameSender(action->selectorId, "selectorId");
    }

    GuardVerdict Mayor() const
    {
        if (!Payload<Logic::MayorAbilityData>()) return Unreadable();
        if (auto step = LastStep<WaitForMayorActionCommandData>(host_, OpCode::WaitForMayorAction))
            return Holder(step->mayorId, "mayor");
        if (known_ && host_.playerController->GetRoleTypeOfPlayer(sender_) != Logic::RoleList::Mayor)
            return Refuse("sender " + Num(sender_) + " is not the mayor");
        return Accept();
    }

    GuardVerdict InitialVote() const
    {
        auto vote = Payload<std::tuple<int, int, int>>();  // (vote, voter, candidate)
        if (!vote) return Unreadable();
        if (auto r = SameSender(std::get<1>(*vote), "voter"); !r) return r;
        auto step = LastStep<WaitForInitialVoteCommandData>(host_, OpCode::WaitForInitialVote);
        if (!step) return Refuse("no initial vote is open");
        if (std::get<2>(*vote) != step->toBeVoted)
            return Refuse("vote for " + Num(std::get<2>(*vote)) + ", but " + Num(step->toBeVoted) + " is on trial");
        if (std::get<0>(*vote) != 0 && std::get<0>(*vote) != 1) return Refuse("vote value not 0 or 1");
        return Accept();
    }

    GuardVerdict FinalVote() const
    {
        auto vote = Payload<std::pair<int, int>>();  // (voter, chosen or -1)
        if (!vote) return Unreadable();
        if (auto r = SameSender(vote->first, "voter"); !r) return r;
        if (vote->second == -1) return Accept();
        auto step = LastStep<WaitForFinalVoteCommandData>(host_, OpCode::WaitForFinalVote);
        if (!step) return Refuse("no final vote is open");
        if (!Contains(step->inDefensePlayers, vote->second))
            return Refuse("final vote for " + Num(vote->second) + ", who is not in defence");
        return Accept();
    }

    int ExitingPlayer(OpCode code) const
    {
        switch (code) {
        case OpCode::WaitForLastMoveSelect:
            if (auto s = LastStep<WaitForLastMoveSelectCommandData>(host_, code)) return s->exitPlayerId;
            break;
        case OpCode::WaitForVertigoSelect:
            if (auto s = LastStep<WaitForVertigoSelectCommandData>(host_, code)) return s->exitPlayerId;
            break;
        case OpCode::WaitForGreenPathSelect:
            if (auto s = LastStep<WaitForGreenPathSelectCommandData>(host_, code)) return s->exitPlayerId;
            break;
        case OpCode::WaitForRedCarpetSelect:
            if (auto s = LastStep<WaitForRedCarpetSelectCommandData>(host_, code)) return s->exitPlayerId;
            break;
        case OpCode::WaitForBeautifulMindSelect:
            if (auto s = LastStep<WaitForBeautifulMindSelectCommandData>(host_, code)) return s->exitPlayerId;
            break;
        default: break;
        }
        return -2;  // no such step
    }

    GuardVerdict Exiting(OpCode code) const
    {
        int exiting = ExitingPlayer(code);
        if (exiting == -2) return Refuse("no last-move step is open");
        return Holder(exiting, "exiting player");
    }

    GuardVerdict LastMove() const
    {
        auto choice = Payload<std::pair<int, Command::LastMove>>();
        if (!choice) return Unreadable();
        if (auto r = SameSender(choice->first, "exiting player"); !r) return r;
        return Exiting(OpCode::WaitForLastMoveSelect);
    }

    // Targets of the exiting player's cards: players still in the game but himself, or -1.
    GuardVerdict ExitTargetOf(OpCode code, int target) const
    {
        if (auto r = Exiting(code); !r) return r;
        int exiting = ExitingPlayer(code);
        if (target == -1) return Accept();
        if (target == exiting || !Contains(InGame(), target))
            return Refuse("target " + Num(target) + " is not offered");
        return Accept();
    }

    template <typename TData>
    GuardVerdict ExitTarget(OpCode code) const
    {
        auto target = Payload<int>();
        if (!target) return Unreadable();
        return ExitTargetOf(code, *target);
    }

    GuardVerdict BeautifulMind() const
    {
        auto guess = Payload<std::pair<int, Logic::RoleList>>();
        if (!guess) return Unreadable();
        return ExitTargetOf(OpCode::WaitForBeautifulMindSelect, guess->first);
    }

    GuardVerdict RequestChallenge() const
    {
        auto ids = Payload<std::pair<int, int>>();  // (getter = requester, giver = speaker)
        if (!ids) return Unreadable();
        if (auto r = SameSender(ids->first, "requester"); !r) return r;
        if (ids->second != host_.commandFlow->currentSpeakerId)
            return Refuse("challenge asked of " + Num(ids->second) + ", who is not speaking");
        return Accept();
    }

    GuardVerdict AcceptChallenge() const
    {
        auto ids = Payload<std::pair<int, int>>();
        if (!ids) return Unreadable();
        if (auto r = SameSender(ids->second, "giver"); !r) return r;
        if (ids->second != host_.commandFlow->currentSpeakerId)
            return Refuse("challenge given by " + Num(ids->second) + ", who is not speaking");
        return Accept();
    }

    GuardVerdict Handshake() const
    {
        auto choice = Payload<std::pair<int, int>>();  // (chooser, chosen)
        if (!choice) return Unreadable();
        if (auto r = SameSender(choice->first, "chooser"); !r) return r;
        auto step = LastStep<WaitForHandshakeCommandData>(host_, OpCode::WaitForHandshake);
        if (!step) return Refuse("no handshake is open");
        if (choice->first != step->voterId) return Refuse(Num(choice->first) + " is not the current chooser");
        if (!Contains(step->inGames, choice->second)) return Refuse("handshake target " + Num(choice->second) + " not offered");
        return Accept();
    }

    GuardVerdict ActivateVoice() const
    {
        auto parsed = Foundation::JsonSerializer::Parse(message_.message, 64 * 1024);
        if (!parsed || !parsed.value->is_object()) return Unreadable();
        const Json& j = *parsed.value;
        int speaker = -1;
        if (const Json* id = Foundation::JsonSerializer::FindMember(j, "playerId")) {
            if (id->is_string()) {
                try {
                    speaker = std::stoi(id->get<std::string>());
                } catch (const std::exception&) {
                    return Unreadable();
                }
            } else if (id->is_number_integer()) {
                speaker = id->get<int>();
            } else {
                return Unreadable();
            }
        } else if (auto legacy = Payload<std::tuple<bool, int, bool>>()) {
            speaker = std::get<1>(*legacy);
        } else {
            return Unreadable();
        }
        return SameSender(speaker, "speaker");
    }

    // ---- policy-card ----

    GuardVerdict ChancellorCandidate() const
    {
        auto candidate = Payload<int>();
        if (!candidate) return Unreadable();
        int president = ActingPresident();
        if (auto r = Holder(president, "president"); !r) return r;
        auto step = LastStep<WaitForChancellorCandidateCommandData>(host_, OpCode::WaitForChancellorCandidate);
        if (!step) return Refuse("no chancellor nomination is open");
        if (*candidate == president || Contains(step->unavaiablePlayer, *candidate) ||
            !Contains(host_.playerController->GetPlayerIds(true), *candidate))
            return Refuse("candidate " + Num(*candidate) + " is not offered");
        return Accept();
    }

    GuardVerdict ElectionVote() const
    {
        auto vote = Payload<PlayerVoteData>();
        if (!vote) return Unreadable();
        if (auto r = SameSender(vote->PlayerId, "voter"); !r) return r;
        if (host_.commandChecker.GetGameState() != GameStates::Voting) return Refuse("no election vote is open");
        if (message_.dayNumber != host_.GetDayCounter())
            return Refuse("vote of day " + Num(message_.dayNumber) + ", today is " + Num(host_.GetDayCounter()));
        return Accept();
    }

    // Every card named once, all of them offered and together exactly the offer, with the
    // counts the step asks.
    static GuardVerdict Cards(const PolicySelection& selection, const std::vector<PolicyCardModel>& offered,
                              size_t discard, size_t keep)
    {
        std::set<int> offeredIds;
        for (const auto& c : offered) offeredIds.insert(c.Id);
        std::set<int> named;
        for (const auto* list : {&selection.selectedCards, &selection.discardedCards})
            for (const auto& c : *list) {
                if (!offeredIds.count(c.Id)) return Refuse("card " + Num(c.Id) + " was not offered");
                if (!named.insert(c.Id).second) return Refuse("card " + Num(c.Id) + " named twice");
            }
        if (selection.discardedCards.size() != discard || selection.selectedCards.size() != keep)
            return Refuse("cards kept " + Num(static_cast<int>(selection.selectedCards.size())) + " and discarded " +
                          Num(static_cast<int>(selection.discardedCards.size())) + ", the step asks " +
                          Num(static_cast<int>(keep)) + " and " + Num(static_cast<int>(discard)));
        return Accept();
    }

    GuardVerdict PresidentDiscard() const
    {
        auto selection = Payload<PolicySelection>();
        if (!selection) return Unreadable();
        auto step = LastStep<WaitForPresidentDiscardCommandData>(host_, OpCode::WaitForPresidentDiscardCard);
        if (!step) return Refuse("no president's discard is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        if (!hooks_.presidentCards) return Accept();
        auto offered = hooks_.presidentCards();
        if (offered.empty()) return Accept();
        return Cards(*selection, offered, 1, offered.size() - 1);
    }

    bool VetoActive() const { return host_.vetoInfo.isAbilityActive; }

    GuardVerdict ChancellorPolicy() const
    {
        auto selection = Payload<PolicySelection>();
        if (!selection) return Unreadable();
        auto step = LastStep<WaitForChancellorEnactPolicyCommandData>(host_, OpCode::WaitForChancellorEnactPolicy);
        if (!step) return Refuse("no chancellor's enactment is open");
        if (auto r = Holder(step->id, "chancellor"); !r) return r;
        if (selection->vetoInfo.state == Logic::VetoState::Requested) {
            if (!VetoActive()) return Refuse("veto asked while the veto is not active");
            return Accept();
        }
        if (selection->vetoInfo.state != Logic::VetoState::None) return Refuse("chancellor may only ask for a veto");
        if (step->cards.empty()) return Accept();
        return Cards(*selection, step->cards, step->cards.size() - 1, 1);
    }

    GuardVerdict VetoConfirm() const
    {
        auto selection = Payload<PolicySelection>();
        if (!selection) return Unreadable();
        auto step = LastStep<WaitForPresidentConfirmVetoCommandData>(host_, OpCode::WaitForPresidentConfirmVeto);
        if (!step) return Refuse("no veto decision is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        if (!VetoActive()) return Refuse("veto decision while the veto is not active");
        auto state = selection->vetoInfo.state;
        if (state != Logic::VetoState::Confirmed && state != Logic::VetoState::Declined)
            return Refuse("veto decision neither confirms nor declines");
        return Accept();
    }

    GuardVerdict Execute() const
    {
        auto target = Payload<int>();
        if (!target) return Unreadable();
        auto step = LastStep<WaitForExecutePlayerCommandData>(host_, OpCode::WaitForExecutePlayer);
        if (!step) return Refuse("no execution is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        // A president who let the prompt run out names himself.
        if (*target != step->presidentId && !Contains(step->avaiableplayer, *target))
            return Refuse("execution target " + Num(*target) + " is not offered");
        return Accept();
    }

    GuardVerdict Inspect() const
    {
        auto answer = Payload<WaitForSelectPlayerForInspectMessageData>();
        if (!answer) return Unreadable();
        auto step = LastStep<WaitForSelectPlayerForInspectCommandData>(host_, OpCode::WaitForSelectPlayerForInspect);
        if (!step) return Refuse("no inspection is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        if (answer->selectedPlayer != -1 && !Contains(step->availablePlayer, answer->selectedPlayer))
            return Refuse("inspection target " + Num(answer->selectedPlayer) + " is not offered");
        return Accept();
    }

    GuardVerdict DeclareParty() const
    {
        auto answer = Payload<WaitForPresidentDeclaresPlayerPartyTypeMessageData>();
        if (!answer) return Unreadable();
        auto step = LastStep<WaitForPresidentDeclaresPlayerPartyTypeCommandData>(
            host_, OpCode::WaitForPresidentSelectPlayerPartyType);
        if (!step) return Refuse("no party declaration is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        if (answer->selectedPlayerId != step->selectedPlayerForInspect)
            return Refuse("declaration about " + Num(answer->selectedPlayerId) + ", who was not inspected");
        if (answer->selectedPartyType < -1 || answer->selectedPartyType > 1) return Refuse("party type out of range");
        return Accept();
    }

    GuardVerdict SpecialElection() const
    {
        auto answer = Payload<WaitForSpecialElectionMessageData>();
        if (!answer) return Unreadable();
        auto step = LastStep<WaitForSpecialElectionCommandData>(host_, OpCode::WaitForSpecialElection);
        if (!step) return Refuse("no special election is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        int chosen = answer->selectedPlayerForSpecialElection;
        if (chosen != -1 && !Contains(step->availablePlayerForSpecialElection, chosen))
            return Refuse("special-election target " + Num(chosen) + " is not offered");
        return Accept();
    }

    GuardVerdict ChangeChancellor() const
    {
        auto answer = Payload<WaitForChangeChancellorMessageData>();
        if (!answer) return Unreadable();
        auto step = LastStep<WaitForChangeChancellorCandidateCommandData>(host_, OpCode::WaitForChangeChancellor);
        if (!step) return Refuse("no change of candidate is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        int chosen = answer->newChancellorId;
        if (chosen == -1) return Accept();
        if (chosen == step->presidentId || Contains(step->unavailablePlayers, chosen) || !Contains(InGame(), chosen))
            return Refuse("new candidate " + Num(chosen) + " is not offered");
        return Accept();
    }

    static std::optional<int> IdText(const std::string& text)
    {
        int value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
        return value;
    }

    template <typename T>
    GuardVerdict TextId() const
    {
        auto request = Payload<T>();
        if (!request) {
            // The router's own reservation names the player as Item1.
            auto named = Payload<std::tuple<int>>();
            if (!named) return Unreadable();
            return SameSender(std::get<0>(*named), "Item1");
        }
        auto id = IdText(request->playerId);
        if (!id) return Unreadable();
        return SameSender(*id, "playerId");
    }

    GuardVerdict Recharge() const
    {
        auto request = Payload<RechargeSpeechTimeForVoiceChatMessageData>();
        if (!request) return Unreadable();
        auto id = IdText(request->playerId);
        if (!id) return Unreadable();
        if (auto r = SameSender(*id, "playerId"); !r) return r;
        if (hooks_.purchasedExtraTimes && hooks_.extraTimePurchaseLimit) {
            int bought = hooks_.purchasedExtraTimes(*id);
            int limit = hooks_.extraTimePurchaseLimit();
            if (bought >= limit)
                return Refuse("player " + Num(*id) + " already bought " + Num(bought) + " of " + Num(limit) +
                              " extra times");
        }
        return Accept();
    }

    GuardVerdict Emote() const
    {
        auto emote = Payload<SendEmoteMessageData>();
        if (!emote) return Unreadable();
        return SameSender(emote->SenderId, "SenderId");
    }

    const Logic::GameModel& host_;
    const MessageCommandData& message_;
    int sender_;
    bool known_;
    const HostMessageGuardHooks& hooks_;
};

}  // namespace

GuardVerdict HostMessageGuard::Check(const Logic::GameModel& host, const MessageCommandData& message, int senderId)
{
    if (!host.playerController || !host.commandFlow) return Accept();
    return Checker(host, message, senderId).Run();
}

void HostMessageGuard::BindHooks(Logic::GameModel& host, HostMessageGuardHooks hooks)
{
    host.hostMessageGuardHooks = std::move(hooks);
}

void HostMessageGuard::UnbindHooks(Logic::GameModel& host) { host.hostMessageGuardHooks = {}; }

}  // namespace BoardGame::Command
