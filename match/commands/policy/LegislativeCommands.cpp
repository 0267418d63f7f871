/*
 * Carries a policy from the draw to the board: the president draws and discards, the chancellor
 * chooses, a veto may be put to the president, and EnactPolicyCommand places the card. The
 * president's cards live in presidentCardsModel between steps, while the chancellor's travel in
 * the command data. Timeouts build a default selection and send it down the same flow as a real
 * answer. Decks are changed inside Execute, so machines agree only while they run the same
 * commands in the same order. The distance counter, advanced by several of these commands and
 * zeroed by an enactment, keeps two enactments from following too closely.
 */
#include "match/commands/policy/LegislativeCommands.h"

#include <algorithm>

#include "foundation/Utility.h"
#include "match/commands/policy/PolicyCardFlow.h"
#include "match/commands/policy/PolicyPrompts.h"
#include "match/ports/ICommonPort.h"
#include "match/rules/DeckController.h"

namespace BoardGame::Command {

using Foundation::Utility;
using Logic::PolicyCardModel;
using Logic::PolicySelection;
using Logic::VetoState;
using Platform::Debug;

namespace {

// Looks through the boards of every party by card id. The confirmed veto uses it to keep enacted
// cards out of the discards.
bool IsOnABoard(const Logic::GameModel& model, int cardId)
{
    for (const auto& [party, board] : model.boardsModel.boards)
        if (Logic::ContainsCardWithId(board.enactedCards, cardId)) return true;
    return false;
}

}  // namespace

// ---- WaitForPresidentDiscard (51) ----

std::shared_ptr<WaitForPresidentDiscardCommand> WaitForPresidentDiscardCommand::Create(Logic::GameModel& model,
                                                                                      int presidentId)
{
    // The cards are not in the data. Each machine draws them from its own deck in Execute, which
    // gives the same hand only if the decks are in the same order.
    auto data = NewData(model, OpCode::WaitForPresidentDiscardCard);
    data.time = Utility::GetDateTimeUtc();
    data.presidentId = presidentId;
    return std::make_shared<WaitForPresidentDiscardCommand>(&model, std::move(data));
}

void WaitForPresidentDiscardCommand::Execute()
{
    auto& match = Match();
    match.SetPhase(GameStates::Legislation);
    std::vector<PolicyCardModel> drawn;
    // A short deck gives fewer than three cards, and a missing deck gives an empty hand; the
    // prompt is opened all the same.
    for (int i = 0; i < 3 && match.deck; ++i)
        if (auto card = match.deck->DrawCard()) drawn.push_back(*card);
    // Kept for the timeout below, which builds its default choice from this hand.
    match.states.presidentCardsModel.presidentCards = drawn;
    // A fresh VetoInfo is used because the veto belongs to the chancellor's step; that prompt is
    // given the model's own.
    PolicySelection selection(Logic::VetoInfo(), drawn);
    Logic::PolicyPrompts::WaitForPresidentDiscard(*gameModel, data.time, LocalId() == data.presidentId, selection);
    Done();
}

void WaitForPresidentDiscardCommand::OnHostTimeout()
{
    auto& match = Match();
    PolicySelection selection =
        Logic::PolicyCardFlow::MakeDefaultPolicySelection(match.states.presidentCardsModel.presidentCards);
    // Logged only: the selection is sent on as it is.
    if (selection.selectedCards.size() > 2)
        Debug::LogError("[WaitForPresidentDiscardCommand]: Host Timeout Chose to give more than Two Cards to chancellor");
    match.flow->AnnouncePresidentDiscardCards(selection);
}

// ---- AnnouncePresidentDiscardCards (53) ----

std::shared_ptr<AnnouncePresidentDiscardCardsCommand> AnnouncePresidentDiscardCardsCommand::Create(
    Logic::GameModel& model, int presidentId, const PolicySelection& selection)
{
    auto data = NewData(model, OpCode::PresidentDiscardCard);
    data.presidentId = presidentId;
    data.policySelection = selection;
    return std::make_shared<AnnouncePresidentDiscardCardsCommand>(&model, std::move(data));
}

void AnnouncePresidentDiscardCardsCommand::Execute()
{
    auto& match = Match();
    Debug::Log("[deck controller] dsicard card");
    for (const auto& card : data.policySelection.discardedCards)
        if (match.deck) match.deck->DiscardCard(card);
    // From here on the list holds what the president passed on, not what was drawn. After drawing
    // 4, 9 and 2 and discarding 9 it holds 4 and 2, and a veto timeout later chooses from those.
    match.states.presidentCardsModel.presidentCards = data.policySelection.selectedCards;
    if (data.policySelection.selectedCards.size() > 2)
        Debug::LogError("[PresidentDiscardCardsCommand]: Selected Cards are more than Two Cards!");
    Done();
}

// ---- WaitForChancellorEnactPolicy (77) ----

std::shared_ptr<WaitForChancellorEnactPolicyCommand> WaitForChancellorEnactPolicyCommand::Create(
    Logic::GameModel& model, int chancellorId, std::vector<PolicyCardModel> cards)
{
    // Here the cards do travel with the command, so the prompt and the timeout both use data.cards
    // and not the match state.
    auto data = NewData(model, OpCode::WaitForChancellorEnactPolicy);
    data.id = chancellorId;
    data.utc = Utility::GetDateTimeUtc();
    data.cards = std::move(cards);
    return std::make_shared<WaitForChancellorEnactPolicyCommand>(&model, std::move(data));
}

void WaitForChancellorEnactPolicyCommand::Execute()
{
    // Counts toward the distance that EnactPolicyCommand later compares with MinimumDistance.
    Match().AddDistance();
    // The model's veto info tells the prompt whether the power is unlocked and how the current
    // request stands.
    PolicySelection selection(gameModel->vetoInfo, data.cards);
    Logic::PolicyPrompts::PresentPolicyCards(*gameModel, selection, data.utc, LocalId() == data.id);
    Done();
}

void WaitForChancellorEnactPolicyCommand::OnHostTimeout()
{
    if (data.cards.size() > 2)
        Debug::LogError("[WaitForChancellorEnactPolicyCommand]: Chancellor has more than Two Cards to Enact!");
    PolicySelection selection = Logic::PolicyCardFlow::MakeDefaultPolicySelection(data.cards);
    if (selection.selectedCards.size() > 2)
        Debug::LogError("[WaitForChancellorEnactPolicyCommand]: Host Decided to Enact more Than Two Cards!");
    Match().flow->HandleChancellorSelection(selection);
}

// ---- WaitForPresidentConfirmVeto (57) ----

std::shared_ptr<WaitForPresidentConfirmVetoCommand> WaitForPresidentConfirmVetoCommand::Create(Logic::GameModel& model,
                                                                                              int presidentId)
{
    auto data = NewData(model, OpCode::WaitForPresidentConfirmVeto);
    data.presidentId = presidentId;
    data.utc = Utility::GetDateTimeUtc();
    return std::make_shared<WaitForPresidentConfirmVetoCommand>(&model, std::move(data));
}

void WaitForPresidentConfirmVetoCommand::Execute()
{
    Match().AddDistance();
    Logic::PolicyPrompts::WaitForVeto(*gameModel, LocalId() == data.presidentId, data.utc);
    Done();
}

void WaitForPresidentConfirmVetoCommand::OnHostTimeout()
{
    auto& match = Match();
    // The default comes from the cards the president passed on, so a refused veto still has a
    // selection to continue with.
    PolicySelection selection =
        Logic::PolicyCardFlow::MakeDefaultPolicySelection(match.states.presidentCardsModel.presidentCards);
    // Silence counts as a refusal. This is set after the default selection is built, because that
    // assignment fills the whole object, veto info included.
    selection.vetoInfo.state = VetoState::Declined;
    match.flow->SendVetoCommand(selection);
}

// ---- AnnouncePresidentVetoConfirmStatus (56) ----

std::shared_ptr<AnnouncePresidentVetoConfirmStatusCommand> AnnouncePresidentVetoConfirmStatusCommand::Create(
    Logic::GameModel& model, const Logic::VetoInfo& vetoInfo)
{
    auto data = NewData(model, OpCode::AnnouncePresidentVetoConfirmStatus);
    data.vetoInfo.state = vetoInfo.state;
    data.vetoInfo.isAbilityActive = vetoInfo.isAbilityActive;
    data.vetoInfo.ID = vetoInfo.ID;
    return std::make_shared<AnnouncePresidentVetoConfirmStatusCommand>(&model, std::move(data));
}

void AnnouncePresidentVetoConfirmStatusCommand::Execute()
{
    auto& match = Match();
    match.AddDistance();
    // Only the state is taken over. The data carries isAbilityActive and ID as well, but the model
    // keeps its own values for them.
    gameModel->vetoInfo.state = data.vetoInfo.state;
    const bool confirmed = data.vetoInfo.state == VetoState::Confirmed;
    // A confirmed veto enacts nothing, so it raises chaos and clears the drawn cards. A declined
    // one goes straight to the announcement.
    if (confirmed) {
        if (match.chaos) match.chaos->IncrementChaos();
        if (match.deck) {
            // A copy of the list, so the discards inside the loop cannot disturb the iteration.
            std::vector<PolicyCardModel> drawn = match.deck->GetDeckInfo().drewCards;
            for (const auto& card : drawn)
                if (!IsOnABoard(*gameModel, card.Id)) match.deck->DiscardCard(card);
        }
        if (Common()) Common()->MoveChancellorCardsToBin();
    }
    if (NoPort(Common())) return Done();
    Common()->AnnouncePresidentVetoConfirmStatus([this] { Done(); }, confirmed);
}

// ---- EnactPolicy (38) ----

std::shared_ptr<EnactPolicyCommand> EnactPolicyCommand::Create(Logic::GameModel& model, const PolicySelection& cards)
{
    auto data = NewData(model, OpCode::EnactPolicyCommand);
    data.cards = cards;
    // Only the first selected card is enacted.
    if (data.cards.selectedCards.size() > 1) data.cards.selectedCards.resize(1);
    data.spendTime = Utility::GetDateTimeUtc();
    return std::make_shared<EnactPolicyCommand>(&model, std::move(data));
}

void EnactPolicyCommand::Execute()
{
    auto& match = Match();
    auto& model = *gameModel;
    model.boardActionsModel.isBeforeBoardActionState = true;
    model.conversationGameStateModel.SetState(Logic::ConversationStateEnum::EnactPolicyCard);
    match.SetPhase(GameStates::InPlay);
    // Done before the distance check, so these cards reach the discards even when the enactment
    // below is refused.
    for (const auto& card : data.cards.discardedCards)
        if (match.deck) match.deck->DiscardCard(card);
    model.vetoInfo.state = VetoState::None;
    // Guards against a repeated enactment. The counter is 0 once an enactment has finished, so a
    // second command right behind it is still under the minimum and stops here. The counter is
    // left alone, so it can go on growing.
    if (match.Distance() < MinimumDistance) {
        Debug::LogWarning("[EnactPolicyCommand] only " + std::to_string(match.Distance()) +
                          " commands since the last enactment; not enacted");
        return Done();
    }
    // Create already cuts the selection to one card, so this concerns data that was filled in some
    // other way.
    if (data.cards.selectedCards.size() >= 2)
        Debug::LogWarning("There is more than two cards to enact! " + Logic::CardsToJsonText(data.cards.selectedCards));
    std::vector<PolicyCardModel> enacted;
    for (const auto& card : data.cards.selectedCards) {
        auto board = model.boardsModel.boards.find(card.LawType);
        // A card already on its party's board is passed over, so the same card is not enacted
        // twice.
        if (board != model.boardsModel.boards.end() && Logic::ContainsCardWithId(board->second.enactedCards, card.Id))
            continue;
        if (model.gameBoardController.EnactPolicy(card)) enacted.push_back(card);
    }
    // When no card was placed the counter restarts, but chaos, the chaos card and the veto power
    // stay as they were.
    if (enacted.empty()) {
        match.states.enactedCardsDistance.CommandsSentFromLastCommand = 0;
        return Done();
    }
    enacted_ = true;
    // The veto power, once unlocked, stays for the rest of the match.
    const auto& pending = model.boardsModel.pendingBoardActions;
    // Read after the loop above, so a veto power that the new card has just added is found in this
    // same command.
    if (std::find(pending.begin(), pending.end(), Logic::BoardActionType::VetoPolicy) != pending.end()) {
        model.vetoInfo.isAbilityActive = true;
        model.vetoInfo.state = VetoState::None;
    }
    // A successful enactment clears the chaos count and any card held for a chaos enactment.
    if (match.chaos) match.chaos->ResetChaos();
    match.states.chaosCardModel.Reset();
    Kovra::Port::EnactPolicyCardUiData ui;
    ui.spentTime = data.spendTime;
    ui.enactedPolicies = enacted;
    ui.doneAction = [this, &match] {
        // A second call from the port does nothing. Without this check it would zero the counter
        // again and wipe out the distance gained since.
        if (isFinished) return;
        match.states.enactedCardsDistance.CommandsSentFromLastCommand = 0;
        Done();
    };
    // Runs the same closing step as the port would; a plain Done() would leave the distance
    // counter where it was.
    if (NoPort(Common())) return ui.doneAction();
    Common()->EnactPolicyCard(ui);
}

// ---- AnnounceChaosReachedToMaximum (65) ----

std::shared_ptr<AnnounceChaosReachedToMaximumCommand> AnnounceChaosReachedToMaximumCommand::Create(
    Logic::GameModel& model, std::string rawDeckModel)
{
    auto data = NewData(model, OpCode::AnnounceChaosReachedToMaximumCommand);
    data.rawDeckModel = std::move(rawDeckModel);
    return std::make_shared<AnnounceChaosReachedToMaximumCommand>(&model, std::move(data));
}

void AnnounceChaosReachedToMaximumCommand::Execute()
{
    auto& match = Match();
    auto& model = *gameModel;
    match.AddDistance();
    // Must come before the draw below, so that the chaos card is taken from the host's deck. If
    // the text cannot be read, the local deck stays and the command carries on.
    if (!model.gameStateDataManager.ImportData(model.deckModel.GetId(), data.rawDeckModel))
        Debug::LogError("[AnnounceChaosReachedToMaximumCommand] the host's deck could not be read; keeping ours");
    if (model.deckModel.UpdateUi) model.deckModel.UpdateUi();
    // While this is set, CanExecuteBoardAction answers false, so a policy enacted by chaos grants
    // no president a power.
    model.boardActionsModel.doesLastPolicyEnactWithoutPresident = true;
    if (match.chaos) match.chaos->ResetChaos();
    model.playerController->ResetGovernmentIds();
    // Draws only when no chaos card is held yet, so running this again before the enactment does
    // not take a second card.
    if (!match.states.chaosCardModel.HaveCardForEnact() && match.deck)
        match.states.chaosCardModel.chaosCardThatShouldEnact = match.deck->DrawCard();
    Done();
}

// ---- AnnounceZulmekZone (69) ----

std::shared_ptr<AnnounceZulmekZoneCommand> AnnounceZulmekZoneCommand::Create(Logic::GameModel& model, bool isZulmekZone)
{
    auto data = NewData(model, OpCode::AnnounceZulmekZone);
    data.IsZulmekZone = isZulmekZone;
    return std::make_shared<AnnounceZulmekZoneCommand>(&model, std::move(data));
}

void AnnounceZulmekZoneCommand::Execute()
{
    Match().AddDistance();
    // Closes the state that EnactPolicyCommand opened when it set this flag to true.
    gameModel->boardActionsModel.isBeforeBoardActionState = false;
    gameModel->zulmekZoneModel.SetZulmekZoneState(data.IsZulmekZone);
    Done();
}

}  // namespace BoardGame::Command
