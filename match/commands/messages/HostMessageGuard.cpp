/*
 * Judges a player's message against the host's own game state before it is acted on, giving a
 * verdict that either accepts or carries the reason for refusing. The message's opcode picks a row
 * of kKinds through kIndex; the row's reader turns the payload text into a typed record, and its
 * check runs that record through a HostGuardScope. The checks share one pattern: the ids in the
 * payload or in the step must fit the sender, and the choice must be among those the latest
 * matching command in the host's history offered. Hooks stored on the host add rules that need
 * facts from elsewhere, so they have to be bound before the messages they concern are checked.
 */
#include "match/commands/messages/HostMessageGuard.h"

#include <algorithm>
#include <any>
#include <array>
#include <charconv>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "match/commands/CommandDataList.h"
#include "match/commands/CommandRegistry.h"
#include "match/commands/messages/MessageCommand.h"
#include "match/commands/messages/PlayerMessageRecords.h"
#include "match/engine/BasicCommand.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/GameModel.h"
#include "match/engine/IMessageTransferer.h"

namespace BoardGame::Command {

using Logic::MessageOpcodes;
using Logic::PolicyCardModel;
using Logic::PolicySelection;

// The guard's marker for an unknown sender must equal the network layer's, so that a sender id can
// be handed over without translation. Were they to differ, an unknown sender would be compared as
// if it were a real player.
static_assert(HostMessageGuard::UnknownSender == EssentialServices::Network::kUnknownSender);

namespace {

// The reason is built by the caller with the ids involved, so a refusal can be understood from its
// text alone.
GuardVerdict Refuse(std::string reason) { return GuardVerdict{false, std::move(reason)}; }
// Relies on a default GuardVerdict meaning accepted with no reason; changing those defaults would
// change every check here.
GuardVerdict Accept() { return GuardVerdict{}; }

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// The record of the last command of that opcode the host has run: the step being answered.
// The command's own record when it carries one of that kind; else its text read back.
template <typename TData>
std::shared_ptr<const TData> LastStep(const Logic::GameModel& host, OpCode code)
{
    // Walks from the newest entry backwards, so when a step has been run several times the latest
    // one answers and the earlier ones are hidden.
    const auto& history = host.commandManager.GetHistory();
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (!*it || (*it)->GetOpCode() != code) continue;
        // The returned pointer aims at the data inside the command but shares ownership of the
        // whole command, so the record stays valid for as long as the caller holds it, without a
        // copy.
        if (auto* command = dynamic_cast<const BasicCommand<TData>*>(it->get()))
            return std::shared_ptr<const TData>(*it, &command->data);
        // Reached when the command has the right opcode but is not a BasicCommand of this data
        // type. The search ends here whatever the decoding gives; it does not go on to an older
        // command.
        return CommandRegistry::DecodeAs<TData>(static_cast<int>(code), (*it)->ToString());
    }
    // Null means no command of that opcode is in the history. Most callers turn this into a "no
    // ... is open" refusal, while Mayor falls back to another test.
    return nullptr;
}

std::string Num(int v) { return std::to_string(v); }

}  // namespace

// What the checks of one message see: the host, the message and who sent it.
class HostGuardScope {
public:
    // Keeps references only, so the host and the message must outlive the scope. When the sender
    // is unknown, known_ is false and the identity tests in SameSender and Holder pass, while the
    // tests on steps, targets and values still apply.
    HostGuardScope(const Logic::GameModel& host, const MessageCommandData& message, int sender)
        : host_(host), message_(message), sender_(sender), known_(sender != HostMessageGuard::UnknownSender),
          hooks_(host.hostMessageGuardHooks)
    {
    }

    // ---- night-and-day ----

    GuardVerdict NightAction(const RoleActionsData& action) const { return SameSender(action.selectorId, "selectorId"); }

    // A mayor step in the history decides by the id it names. Without one the sender's role is
    // looked up instead, and an unknown sender is then accepted because there is no player to look
    // up.
    GuardVerdict Mayor(const Logic::MayorAbilityData&) const
    {
        if (auto step = LastStep<WaitForMayorActionCommandData>(host_, OpCode::WaitForMayorAction))
            return Holder(step->mayorId, "mayor");
        if (known_ && host_.playerController->GetRoleTypeOfPlayer(sender_) != Logic::RoleList::Mayor)
            return Refuse("sender " + Num(sender_) + " is not the mayor");
        return Accept();
    }

    GuardVerdict InitialVote(const std::tuple<int, int, int>& vote) const  // (vote, voter, candidate)
    {
        // With player 4 on trial and sender 2, (1, 2, 4) passes, (1, 3, 4) fails on the voter, (1,
        // 2, 5) on the candidate and (2, 2, 4) on the vote value.
        if (auto r = SameSender(std::get<1>(vote), "voter"); !r) return r;
        auto step = LastStep<WaitForInitialVoteCommandData>(host_, OpCode::WaitForInitialVote);
        if (!step) return Refuse("no initial vote is open");
        if (std::get<2>(vote) != step->toBeVoted)
            return Refuse("vote for " + Num(std::get<2>(vote)) + ", but " + Num(step->toBeVoted) + " is on trial");
        if (std::get<0>(vote) != 0 && std::get<0>(vote) != 1) return Refuse("vote value not 0 or 1");
        return Accept();
    }

    GuardVerdict FinalVote(const std::pair<int, int>& vote) const  // (voter, chosen or -1)
    {
        if (auto r = SameSender(vote.first, "voter"); !r) return r;
        // An abstention is settled before the step is looked up, so -1 needs no entry in the
        // defence list.
        if (vote.second == -1) return Accept();
        auto step = LastStep<WaitForFinalVoteCommandData>(host_, OpCode::WaitForFinalVote);
        if (!step) return Refuse("no final vote is open");
        if (!Contains(step->inDefensePlayers, vote.second))
            return Refuse("final vote for " + Num(vote.second) + ", who is not in defence");
        return Accept();
    }

    GuardVerdict LastMove(const std::pair<int, Command::LastMove>& choice) const
    {
        // For a known sender the two tests together tie the payload's player to the one who is
        // leaving: the first equates him with the sender, the second equates the sender with the
        // step's exitPlayerId.
        if (auto r = SameSender(choice.first, "exiting player"); !r) return r;
        return Exiting(OpCode::WaitForLastMoveSelect);
    }

    GuardVerdict ExitTargetOf(OpCode code, int target) const
    {
        // Targets of the exiting player's cards: players still in the game but himself, or -1.
        if (auto r = Exiting(code); !r) return r;
        // Exiting has already refused the case where no step exists, so this second lookup gives a
        // real player id and not the -2 marker.
        int exiting = ExitingPlayer(code);
        if (target == -1) return Accept();
        // With player 3 leaving and 1, 3 and 5 in the game, targets 1 and 5 pass, while 3 himself
        // and an absent 4 are refused.
        if (target == exiting || !Contains(InGame(), target)) return Refuse("target " + Num(target) + " is not offered");
        return Accept();
    }

    GuardVerdict BeautifulMind(const std::pair<int, Logic::RoleList>& guess) const
    {
        // Only the target is judged here; the guessed role, the second half of the pair, is left
        // to whoever applies the message.
        return ExitTargetOf(OpCode::WaitForBeautifulMindSelect, guess.first);
    }

    GuardVerdict RequestChallenge(const std::pair<int, int>& ids) const  // (getter = requester, giver = speaker)
    {
        // The requester must be the sender, the giver the current speaker. AcceptChallenge reads
        // the same pair but ties the sender to the second id, because there the speaker is the one
        // answering.
        if (auto r = SameSender(ids.first, "requester"); !r) return r;
        if (ids.second != host_.commandFlow->currentSpeakerId)
            return Refuse("challenge asked of " + Num(ids.second) + ", who is not speaking");
        return Accept();
    }

    GuardVerdict AcceptChallenge(const std::pair<int, int>& ids) const
    {
        if (auto r = SameSender(ids.second, "giver"); !r) return r;
        // The giver must still hold the turn when the answer arrives; an acceptance that comes
        // after the turn has moved on is refused.
        if (ids.second != host_.commandFlow->currentSpeakerId)
            return Refuse("challenge given by " + Num(ids.second) + ", who is not speaking");
        return Accept();
    }

    GuardVerdict Handshake(const std::pair<int, int>& choice) const  // (chooser, chosen)
    {
        if (auto r = SameSender(choice.first, "chooser"); !r) return r;
        auto step = LastStep<WaitForHandshakeCommandData>(host_, OpCode::WaitForHandshake);
        if (!step) return Refuse("no handshake is open");
        // The handshake goes chooser by chooser, so a player who is in the game but not the step's
        // voterId has to wait for his own step.
        if (choice.first != step->voterId) return Refuse(Num(choice.first) + " is not the current chooser");
        if (!Contains(step->inGames, choice.second)) return Refuse("handshake target " + Num(choice.second) + " not offered");
        return Accept();
    }

    GuardVerdict ActivateVoice(const ActivateVoiceRecord& voice) const { return SameSender(voice.sender, "speaker"); }

    // ---- policy-card ----

    GuardVerdict ChancellorCandidate(int candidate) const
    {
        // The president comes from ActingPresident and not from the step, so a bound hook decides
        // who may nominate. The same id then bars him from naming himself.
        int president = ActingPresident();
        if (auto r = Holder(president, "president"); !r) return r;
        auto step = LastStep<WaitForChancellorCandidateCommandData>(host_, OpCode::WaitForChancellorCandidate);
        if (!step) return Refuse("no chancellor nomination is open");
        // Three conditions have to hold: the candidate is not the president, is not on the step's
        // list of unavailable players, and is among the ids the player controller returns.
        if (candidate == president || Contains(step->unavaiablePlayer, candidate) ||
            !Contains(host_.playerController->GetPlayerIds(true), candidate))
            return Refuse("candidate " + Num(candidate) + " is not offered");
        return Accept();
    }

    GuardVerdict ElectionVote(const PlayerVoteData& vote) const
    {
        if (auto r = SameSender(vote.PlayerId, "voter"); !r) return r;
        // The game state is tested first, then the day, then the election's command number, so the
        // reason given names the broadest mismatch.
        if (host_.commandChecker.GetGameState() != GameStates::Voting) return Refuse("no election vote is open");
        if (message_.dayNumber != host_.GetDayCounter())
            return Refuse("vote of day " + Num(message_.dayNumber) + ", today is " + Num(host_.GetDayCounter()));
        // The vote answers the election the voter had received: one held back from before this
        // election opened (an earlier candidate's) is not counted in it.
        const int opened = LastNumber(OpCode::WaitForElectChancellor);
        // LastNumber gives -1 when no election command has been run, which must not be taken for a
        // command number in the comparison below.
        if (opened < 0) return Refuse("no election vote is open");
        // The test is strict: with the election opened by command 40, a vote whose sender had
        // received up to 37 is refused, and one at 40 or later counts.
        if (message_.receiveCommandNumber < opened)
            return Refuse("vote sent after command " + Num(message_.receiveCommandNumber) + ", before the election " +
                          Num(opened) + " opened");
        return Accept();
    }

    int LastNumber(OpCode code) const
    {
        // Same backward walk as LastStep, but it needs only the command's number, so nothing is
        // decoded and no data type has to be named.
        const auto& history = host_.commandManager.GetHistory();
        for (auto it = history.rbegin(); it != history.rend(); ++it)
            if (*it && (*it)->GetOpCode() == code) return (*it)->Number();
        return -1;
    }

    GuardVerdict PresidentDiscard(const PolicySelection& selection) const
    {
        auto step = LastStep<WaitForPresidentDiscardCommandData>(host_, OpCode::WaitForPresidentDiscardCard);
        if (!step) return Refuse("no president's discard is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        // The step itself is used only for the president's id; the cards come from the hook.
        // Without a hook, or with an empty list from it, the message passes on the identity test
        // alone.
        if (!hooks_.presidentCards) return Accept();
        auto offered = hooks_.presidentCards();
        if (offered.empty()) return Accept();
        // One card is discarded and the rest are kept: of three offered, one goes and two stay.
        // The empty case has to return before this line, since size() - 1 is unsigned and would
        // wrap round to a huge count.
        return Cards(selection, offered, 1, offered.size() - 1);
    }

    GuardVerdict ChancellorPolicy(const PolicySelection& selection) const
    {
        auto step = LastStep<WaitForChancellorEnactPolicyCommandData>(host_, OpCode::WaitForChancellorEnactPolicy);
        if (!step) return Refuse("no chancellor's enactment is open");
        if (auto r = Holder(step->id, "chancellor"); !r) return r;
        // A veto request is accepted without looking at the cards, because the chancellor is
        // asking not to enact any. A confirmed or declined state belongs to VetoConfirm and is
        // refused just below.
        if (selection.vetoInfo.state == Logic::VetoState::Requested) {
            if (!VetoActive()) return Refuse("veto asked while the veto is not active");
            return Accept();
        }
        if (selection.vetoInfo.state != Logic::VetoState::None) return Refuse("chancellor may only ask for a veto");
        if (step->cards.empty()) return Accept();
        // The reverse of the president's counts: exactly one card is kept for enactment and the
        // others are discarded, so two cards give one and one. The test for an empty list again
        // protects the unsigned subtraction.
        return Cards(selection, step->cards, step->cards.size() - 1, 1);
    }

    GuardVerdict VetoConfirm(const PolicySelection& selection) const
    {
        auto step = LastStep<WaitForPresidentConfirmVetoCommandData>(host_, OpCode::WaitForPresidentConfirmVeto);
        if (!step) return Refuse("no veto decision is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        if (!VetoActive()) return Refuse("veto decision while the veto is not active");
        // The decision must be explicit. None and Requested are both refused, so an answer that
        // leaves the state unset cannot pass as a refusal of the veto.
        auto state = selection.vetoInfo.state;
        if (state != Logic::VetoState::Confirmed && state != Logic::VetoState::Declined)
            return Refuse("veto decision neither confirms nor declines");
        return Accept();
    }

    GuardVerdict Execute(int target) const
    {
        auto step = LastStep<WaitForExecutePlayerCommandData>(host_, OpCode::WaitForExecutePlayer);
        if (!step) return Refuse("no execution is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        // A president who let the prompt run out names himself.
        if (target != step->presidentId && !Contains(step->avaiableplayer, target))
            return Refuse("execution target " + Num(target) + " is not offered");
        return Accept();
    }

    GuardVerdict Inspect(const WaitForSelectPlayerForInspectMessageData& answer) const
    {
        auto step = LastStep<WaitForSelectPlayerForInspectCommandData>(host_, OpCode::WaitForSelectPlayerForInspect);
        if (!step) return Refuse("no inspection is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        // -1 stands for no player chosen and passes without being in the list; another id must
        // have been offered by the step.
        if (answer.selectedPlayer != -1 && !Contains(step->availablePlayer, answer.selectedPlayer))
            return Refuse("inspection target " + Num(answer.selectedPlayer) + " is not offered");
        return Accept();
    }

    GuardVerdict DeclareParty(const WaitForPresidentDeclaresPlayerPartyTypeMessageData& answer) const
    {
        auto step = LastStep<WaitForPresidentDeclaresPlayerPartyTypeCommandData>(
            host_, OpCode::WaitForPresidentSelectPlayerPartyType);
        if (!step) return Refuse("no party declaration is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        // The declaration must concern the very player the step records as inspected, so the
        // president cannot speak about someone else.
        if (answer.selectedPlayerId != step->selectedPlayerForInspect)
            return Refuse("declaration about " + Num(answer.selectedPlayerId) + ", who was not inspected");
        // The accepted values are -1, 0 and 1; both ends belong to the range.
        if (answer.selectedPartyType < -1 || answer.selectedPartyType > 1) return Refuse("party type out of range");
        return Accept();
    }

    GuardVerdict SpecialElection(const WaitForSpecialElectionMessageData& answer) const
    {
        auto step = LastStep<WaitForSpecialElectionCommandData>(host_, OpCode::WaitForSpecialElection);
        if (!step) return Refuse("no special election is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        // As with an inspection, -1 means no choice and passes; otherwise the id must be in the
        // step's list.
        int chosen = answer.selectedPlayerForSpecialElection;
        if (chosen != -1 && !Contains(step->availablePlayerForSpecialElection, chosen))
            return Refuse("special-election target " + Num(chosen) + " is not offered");
        return Accept();
    }

    GuardVerdict ChangeChancellor(const WaitForChangeChancellorMessageData& answer) const
    {
        auto step = LastStep<WaitForChangeChancellorCandidateCommandData>(host_, OpCode::WaitForChangeChancellor);
        if (!step) return Refuse("no change of candidate is open");
        if (auto r = Holder(step->presidentId, "president"); !r) return r;
        int chosen = answer.newChancellorId;
        // -1 is accepted before the list tests, since it names nobody and would fail the in-game
        // test.
        if (chosen == -1) return Accept();
        if (chosen == step->presidentId || Contains(step->unavailablePlayers, chosen) || !Contains(InGame(), chosen))
            return Refuse("new candidate " + Num(chosen) + " is not offered");
        return Accept();
    }

    GuardVerdict VoiceRequest(const VoiceRequestRecord& request) const
    {
        // The two payload forms are judged alike; the named flag only selects which field the
        // refusal text mentions.
        return SameSender(request.playerId, request.named ? "playerId" : "Item1");
    }

    GuardVerdict Recharge(const RechargeRecord& request) const
    {
        if (auto r = SameSender(request.playerId, "playerId"); !r) return r;
        // Both hooks are needed for a comparison, so with either one missing the limit is not
        // applied and the identity test stands alone.
        if (hooks_.purchasedExtraTimes && hooks_.extraTimePurchaseLimit) {
            int bought = hooks_.purchasedExtraTimes(request.playerId);
            int limit = hooks_.extraTimePurchaseLimit();
            // The count is of purchases already made, so reaching the limit is enough to refuse:
            // with a limit of 3, a player who has bought 2 may buy again and one who has bought 3
            // may not.
            if (bought >= limit)
                return Refuse("player " + Num(request.playerId) + " already bought " + Num(bought) + " of " + Num(limit) +
                              " extra times");
        }
        return Accept();
    }

    GuardVerdict Emote(const SendEmoteMessageData& emote) const { return SameSender(emote.SenderId, "SenderId"); }

private:
    // The ids inside the payload must name the sender.
    GuardVerdict SameSender(int named, const char* field) const
    {
        // Used where the payload itself carries the player's id. Holder below makes the same
        // comparison for an id taken from the host's state, and so words its refusal around the
        // role.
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
        // A bound hook takes precedence over the cabinet's presidentId, and its answer is used as
        // it is, with no fallback.
        if (hooks_.actingPresidentId) return hooks_.actingPresidentId();
        return host_.governmentCabinetModel.presidentId;
    }

    std::vector<int> InGame() const { return host_.playerController->GetPlayerIds(true); }

    int ExitingPlayer(OpCode code) const
    {
        // Each step has its own command data type, so the opcode must select the type to read as
        // well as the history entry. A new exit step needs a case here, or it ends at -2 and its
        // answers are refused.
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
        // This must come before Holder, which accepts an unknown sender whatever the holder is;
        // without it such a message would pass with no step at all.
        if (exiting == -2) return Refuse("no last-move step is open");
        return Holder(exiting, "exiting player");
    }

    // Every card named once, all of them offered and together exactly the offer, with the
    // counts the step asks.
    static GuardVerdict Cards(const PolicySelection& selection, const std::vector<PolicyCardModel>& offered,
                              size_t discard, size_t keep)
    {
        // Ids are compared, not whole cards, so what else the payload says about a card has no
        // influence on the verdict.
        std::set<int> offeredIds;
        for (const auto& c : offered) offeredIds.insert(c.Id);
        // One set spans both lists, so a card that is both kept and discarded counts as named
        // twice, just like one repeated within a list.
        std::set<int> named;
        for (const auto* list : {&selection.selectedCards, &selection.discardedCards})
            for (const auto& c : *list) {
                if (!offeredIds.count(c.Id)) return Refuse("card " + Num(c.Id) + " was not offered");
                if (!named.insert(c.Id).second) return Refuse("card " + Num(c.Id) + " named twice");
            }
        // The callers pass counts that add up to the size of the offer, so distinct offered ids in
        // these numbers leave no card out. For an offer of 11, 12 and 13 with one discard, keeping
        // 11 and 13 and discarding 12 passes; keeping only 11 fails here.
        if (selection.discardedCards.size() != discard || selection.selectedCards.size() != keep)
            return Refuse("cards kept " + Num(static_cast<int>(selection.selectedCards.size())) + " and discarded " +
                          Num(static_cast<int>(selection.discardedCards.size())) + ", the step asks " +
                          Num(static_cast<int>(keep)) + " and " + Num(static_cast<int>(discard)));
        return Accept();
    }

    bool VetoActive() const { return host_.vetoInfo.isAbilityActive; }

    const Logic::GameModel& host_;
    const MessageCommandData& message_;
    int sender_;
    bool known_;
    // Refers to the hooks stored on the host, so they must not be rebound while a check is
    // running.
    const HostMessageGuardHooks& hooks_;
};

namespace {

// ---- readers: the payload into the kind's record ----

template <typename T>
bool ReadAs(const std::string& payload, std::any& record)
{
    // The record is stored under exactly the type T, and the row's check has to ask for the same
    // T. On failure the record is left as it was and the message is marked unreadable.
    auto value = FromPayloadText<T>(payload);
    if (!value) return false;
    record = std::move(*value);
    return true;
}

std::optional<int> IdText(const std::string& text)
{
    int value = 0;
    // from_chars skips no blanks and takes no plus sign, and the end test demands that the whole
    // text was used. "12" gives 12; "12a", " 12", an empty text and a number too large for int
    // give nothing.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The voice record keeps the id as decimal text; a number and the older (bool, id, bool)
// form name the speaker as well.
bool ReadActivateVoice(const std::string& payload, std::any& record)
{
    auto parsed = Foundation::JsonSerializer::Parse(payload, 64 * 1024);
    if (!parsed || !parsed.value->is_object()) return false;
    const Json& j = *parsed.value;
    ActivateVoiceRecord voice;
    // The playerId member decides the form. Once it is present, a value that cannot be used makes
    // the message unreadable; the older form is tried only when the member is missing.
    if (const Json* id = Foundation::JsonSerializer::FindMember(j, "playerId")) {
        if (id->is_string()) {
            const std::string text = id->get<std::string>();
            try {
                // stoi takes the leading number and ignores what follows, so "12x" gives sender
                // 12. It throws when there is no number or it does not fit an int, and the message
                // is then unreadable.
                voice.sender = std::stoi(text);
            } catch (const std::exception&) {
                return false;
            }
            // The id the turn's end names: the whole text, at most six digits.
            if (!text.empty() && text.size() <= 6) {
                size_t used = 0;
                // This cannot throw, because the same text was converted just above. It is
                // repeated to learn how many characters were used: "12x" uses 2 of 3, so the
                // speaker keeps its default while the sender is already set.
                int whole = std::stoi(text, &used);
                if (used == text.size()) voice.speaker = whole;
            }
        } else if (id->is_number_integer()) {
            voice.sender = id->get<int>();
            voice.speaker = voice.sender;
        } else {
            return false;
        }
    } else if (auto legacy = FromPayloadText<std::tuple<bool, int, bool>>(payload)) {
        // Only the sender is filled in from the older form; the speaker keeps its default.
        voice.sender = std::get<1>(*legacy);
    } else {
        return false;
    }
    record = voice;
    return true;
}

template <typename T>
bool ReadVoiceRequest(const std::string& payload, std::any& record)
{
    VoiceRequestRecord request;
    if (auto named = FromPayloadText<T>(payload)) {
        // Once the named form has been read, an id that is not a whole decimal number makes the
        // message unreadable; Item1 is not tried as a second chance.
        auto id = IdText(named->playerId);
        if (!id) return false;
        request.playerId = *id;
        request.named = true;
        // Only the reservation type is asked for isPlayerReserve. For the cancel type the
        // statement is dropped at compile time, so that type need not have the member and
        // isReserve keeps its default.
        if constexpr (std::is_same_v<T, ReserveVoiceChatMessageData>) request.isReserve = named->isPlayerReserve;
    } else if (auto item = FromPayloadText<std::tuple<int>>(payload)) {
        // The router's own reservation names the player as Item1.
        request.playerId = std::get<0>(*item);
    } else {
        return false;
    }
    record = request;
    return true;
}

bool ReadRecharge(const std::string& payload, std::any& record)
{
    // Parses the text itself because the raw JSON is needed twice: for the typed request and,
    // further down, for the untouched currency object.
    auto parsed = Foundation::JsonSerializer::Parse(payload, 64 * 1024);
    if (!parsed) return false;
    RechargeSpeechTimeForVoiceChatMessageData request;
    try {
        // Decoding reports a wrong shape by throwing; the catch turns that into an unreadable
        // message so that nothing escapes to the caller.
        DecodeValue(*parsed.value, request, "message");
    } catch (const std::exception&) {
        return false;
    }
    auto id = IdText(request.playerId);
    if (!id) return false;
    RechargeRecord recharge;
    recharge.playerId = *id;
    // The currency goes on as the player sent it.
    if (parsed.value->contains("currency") && parsed.value->at("currency").is_object())
        recharge.currency.value = parsed.value->at("currency");
    record = std::move(recharge);
    return true;
}

// ---- the shared table ----

template <typename T, GuardVerdict (HostGuardScope::*Check)(const T&) const>
GuardVerdict CheckAs(const HostGuardScope& scope, const PlayerMessage& message)
{
    // Taking the member function as a template argument gives each check the same plain function
    // signature, which is what lets the table hold them side by side.
    return (scope.*Check)(message.As<T>());
}

template <OpCode Code>
GuardVerdict CheckExitTarget(const HostGuardScope& scope, const PlayerMessage& message)
{
    // These payloads are a bare int that does not say which step it answers, so the opcode is
    // fixed by the table row.
    return scope.ExitTargetOf(Code, message.As<int>());
}

GuardVerdict CheckCandidate(const HostGuardScope& scope, const PlayerMessage& message)
{
    // A separate wrapper is needed here and in CheckExecute because the scope's methods take the
    // id by value, while CheckAs expects a const reference parameter.
    return scope.ChancellorCandidate(message.As<int>());
}

GuardVerdict CheckExecute(const HostGuardScope& scope, const PlayerMessage& message)
{
    return scope.Execute(message.As<int>());
}

using K = MessageOpcodes;
using S = GameStates;
using G = HostGuardScope;
using Sel = PolicySelection;

// The trait values are positional, so a field inserted into or reordered within
// PlayerMessageTraits silently changes the meaning of these constants and of the rows below that
// spell out their own.
constexpr PlayerMessageTraits Plain{};
constexpr PlayerMessageTraits NightAnswer{true, false, false, false, S::Night};
constexpr PlayerMessageTraits Exempt{false, false, true, false, S::Night};

// A row joins an opcode with its traits, its reader and its check. The reader must store the same
// type that the check asks for; both are hidden behind common signatures, so the compiler does not
// notice a mismatch. Adding a message kind means adding a row here.
const PlayerMessageKind kKinds[] = {
    {K::DoctorAction, NightAnswer, &ReadAs<RoleActionsData>, &CheckAs<RoleActionsData, &G::NightAction>},
    {K::ProfessionalAction, NightAnswer, &ReadAs<RoleActionsData>, &CheckAs<RoleActionsData, &G::NightAction>},
    {K::DetectiveAction, NightAnswer, &ReadAs<RoleActionsData>, &CheckAs<RoleActionsData, &G::NightAction>},
    {K::DieHardAction, NightAnswer, &ReadAs<RoleActionsData>, &CheckAs<RoleActionsData, &G::NightAction>},
    {K::PsychiatristAction, NightAnswer, &ReadAs<RoleActionsData>, &CheckAs<RoleActionsData, &G::NightAction>},
    {K::KovraAction, {true, false, true, false, S::Night}, &ReadAs<RoleActionsData>,
     &CheckAs<RoleActionsData, &G::NightAction>},
    {K::DrLecterHealAction, NightAnswer, &ReadAs<RoleActionsData>, &CheckAs<RoleActionsData, &G::NightAction>},
    {K::TempKovraAction, NightAnswer, &ReadAs<RoleActionsData>, &CheckAs<RoleActionsData, &G::NightAction>},
    {K::MayorAction, Plain, &ReadAs<Logic::MayorAbilityData>, &CheckAs<Logic::MayorAbilityData, &G::Mayor>},
    {K::InitialVote, {true, false, false, true, S::Voting}, &ReadAs<std::tuple<int, int, int>>,
     &CheckAs<std::tuple<int, int, int>, &G::InitialVote>},
    {K::FinalVote, {true, false, true, false, S::FinalVote}, &ReadAs<std::pair<int, int>>,
     &CheckAs<std::pair<int, int>, &G::FinalVote>},
    {K::LastMoveSelect, Plain, &ReadAs<std::pair<int, Command::LastMove>>,
     &CheckAs<std::pair<int, Command::LastMove>, &G::LastMove>},
    {K::VertigoSelect, Plain, &ReadAs<int>, &CheckExitTarget<OpCode::WaitForVertigoSelect>},
    {K::GreenPathSelect, Plain, &ReadAs<int>, &CheckExitTarget<OpCode::WaitForGreenPathSelect>},
    {K::RedCarpetSelect, Plain, &ReadAs<int>, &CheckExitTarget<OpCode::WaitForRedCarpetSelect>},
    {K::BeautifulMindSelect, Plain, &ReadAs<std::pair<int, Logic::RoleList>>,
     &CheckAs<std::pair<int, Logic::RoleList>, &G::BeautifulMind>},
    {K::RequestChallenge, Exempt, &ReadAs<std::pair<int, int>>, &CheckAs<std::pair<int, int>, &G::RequestChallenge>},
    {K::AcceptChallenge, Plain, &ReadAs<std::pair<int, int>>, &CheckAs<std::pair<int, int>, &G::AcceptChallenge>},
    {K::HandshakeSelect, {true, false, false, true, S::Handshake}, &ReadAs<std::pair<int, int>>,
     &CheckAs<std::pair<int, int>, &G::Handshake>},
    {K::ActivateVoice, Plain, &ReadActivateVoice, &CheckAs<ActivateVoiceRecord, &G::ActivateVoice>},
    {K::ChancellorCandidate, Plain, &ReadAs<int>, &CheckCandidate},
    // By phase, day and sender; the guard ties a vote to its election. A voter may change his
    // vote and change it back, so no duplicate rule: the flow drops a repeat of his current one.
    {K::ElectionVote, {true, false, true, false, S::Voting}, &ReadAs<PlayerVoteData>,
     &CheckAs<PlayerVoteData, &G::ElectionVote>},
    {K::PresidentDiscardCard, Plain, &ReadAs<Sel>, &CheckAs<Sel, &G::PresidentDiscard>},
    {K::ChancellorDiscardPolicy, Plain, &ReadAs<Sel>, &CheckAs<Sel, &G::ChancellorPolicy>},
    {K::ExecutePlayer, Plain, &ReadAs<int>, &CheckExecute},
    {K::InspectSelect, Plain, &ReadAs<WaitForSelectPlayerForInspectMessageData>,
     &CheckAs<WaitForSelectPlayerForInspectMessageData, &G::Inspect>},
    {K::VetoConfirm, Plain, &ReadAs<Sel>, &CheckAs<Sel, &G::VetoConfirm>},
    {K::ReserveVoiceChat, Exempt, &ReadVoiceRequest<ReserveVoiceChatMessageData>,
     &CheckAs<VoiceRequestRecord, &G::VoiceRequest>},
    {K::CancelVoiceChatReserve, Exempt, &ReadVoiceRequest<CancelVoiceChatMessageData>,
     &CheckAs<VoiceRequestRecord, &G::VoiceRequest>},
    {K::DeclarePlayerPartyType, Plain, &ReadAs<WaitForPresidentDeclaresPlayerPartyTypeMessageData>,
     &CheckAs<WaitForPresidentDeclaresPlayerPartyTypeMessageData, &G::DeclareParty>},
    {K::SpecialElection, Plain, &ReadAs<WaitForSpecialElectionMessageData>,
     &CheckAs<WaitForSpecialElectionMessageData, &G::SpecialElection>},
    {K::ChangeChancellor, Plain, &ReadAs<WaitForChangeChancellorMessageData>,
     &CheckAs<WaitForChangeChancellorMessageData, &G::ChangeChancellor>},
    {K::RechargeSpeechTime, {false, true, true, false, S::Night}, &ReadRecharge, &CheckAs<RechargeRecord, &G::Recharge>},
    {K::SendEmote, {false, true, true, false, S::Night}, &ReadAs<SendEmoteMessageData>,
     &CheckAs<SendEmoteMessageData, &G::Emote>},
};

// Must stay below kKinds, since it is filled from that table and keeps pointers into it. An opcode
// without a row stays null, and if two rows shared an opcode the later one would win.
const std::array<const PlayerMessageKind*, Logic::MessageOpcodesCount> kIndex = [] {
    std::array<const PlayerMessageKind*, Logic::MessageOpcodesCount> index{};
    for (const auto& row : kKinds) index[static_cast<size_t>(row.kind)] = &row;
    return index;
}();

}  // namespace

const PlayerMessageKind* FindPlayerMessageKind(MessageOpcodes kind)
{
    // The opcode is checked as a signed number first, so a negative or too large value yields null
    // instead of reading outside the array.
    const auto i = static_cast<int>(kind);
    if (i < 0 || i >= Logic::MessageOpcodesCount) return nullptr;
    return kIndex[static_cast<size_t>(i)];
}

const PlayerMessageTraits& PlayerMessageTraitsOf(MessageOpcodes kind)
{
    // Static, because the function returns a reference: a kind without a row gets these default
    // traits, and the reference stays valid after the call.
    static constexpr PlayerMessageTraits none{};
    const auto* row = FindPlayerMessageKind(kind);
    return row ? row->traits : none;
}

PlayerMessage ReadPlayerMessage(const MessageCommandData& data)
{
    PlayerMessage message{data, {}, false};
    // A kind without a row leaves readable false, the same as a payload that failed to read.
    // Callers that must tell the two apart have to look up the row, as Check does.
    if (const auto* row = FindPlayerMessageKind(data.messageOpcode)) message.readable = row->read(data.message, message.record);
    return message;
}

GuardVerdict HostMessageGuard::Check(const Logic::GameModel& host, const MessageCommandData& message, int senderId)
{
    // For callers that hold only the raw message. One that has already read it should use the
    // other overload, which spares a second parse.
    return Check(host, ReadPlayerMessage(message), senderId);
}

GuardVerdict HostMessageGuard::Check(const Logic::GameModel& host, const PlayerMessage& message, int senderId)
{
    // The checks dereference both members without testing them, so a host that has not been given
    // them accepts the message here, before a scope is built.
    if (!host.playerController || !host.commandFlow) return Accept();
    const auto* row = FindPlayerMessageKind(message.data.messageOpcode);
    if (!row) return Accept();  // chat and history requests name no player
    // This comes after the row lookup on purpose: kinds without a row are never readable and would
    // otherwise be refused. It also keeps a check from asking for a record that was not filled in.
    if (!message.readable) return Refuse("payload unreadable");
    // The temporary scope lives until the check has returned, and the verdict owns its text, so
    // nothing refers back to the scope afterwards.
    return row->check(HostGuardScope(host, message.data, senderId), message);
}

void HostMessageGuard::BindHooks(Logic::GameModel& host, HostMessageGuardHooks hooks)
{
    // Replaces the whole set, so a hook left empty in the new set is switched off even if it was
    // bound before.
    host.hostMessageGuardHooks = std::move(hooks);
}

// With the hooks cleared, the acting president is read from the cabinet again, and the tests on
// the president's cards and on the extra-time limit no longer apply.
void HostMessageGuard::UnbindHooks(Logic::GameModel& host) { host.hostMessageGuardHooks = {}; }

}  // namespace BoardGame::Command
