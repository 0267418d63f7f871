/*
 * Turns the board model into rows of slot widgets and keeps them in step with it. A model refresh
 * reaches UpdateUI, which enacts one slot on each flagged board and plays its sounds. A state
 * restore reaches UpdateState, which rebuilds the views and fills them silently from the enacted
 * counts. The controller holds plain pointers to the model and the state manager, so both must
 * outlive it. The views belong to the widget tree, and the map only points at them.
 */
#include "match/screen/BoardPresenter.h"

#include "platform/core/Debug.h"
#include "ui/AudioManager.h"

namespace BoardGame::Kovra::Screen {

BoardPresenter::BoardPresenter(std::string name, PartyType type) : Widget(std::move(name)), boardType_(type) {
    slotSpawnPoint_ = &Add("Slots");
}

void BoardPresenter::Setup(int boardSize, const Logic::GameBoard& gameBoard, const BoardActionSpriteRepository& repository) {
    boardActions_ = gameBoard.boardActions;
    boardSize_ = boardSize;
    startZulmekZone_ = gameBoard.startZulmekZone;
    for (int i = 0; i < boardSize; ++i) {
        // With boardSize 5, slot 0 is Start, slots 1 to 3 are Middle and slot 4 is End. A board of
        // one slot gets Start, because that test comes first.
        const SlotTemplate kind = i == 0 ? SlotTemplate::Start : i == boardSize - 1 ? SlotTemplate::End : SlotTemplate::Middle;
        auto& slot = slotSpawnPoint_->Add<SlotPresenter>("Slot_" + std::to_string(i), kind);
        std::optional<std::string> icon;
        std::vector<Logic::BoardActionType> tooltip;
        // The action list may be shorter than the board, and an entry may hold no action. Such
        // slots get no icon and an empty tooltip.
        if (i < static_cast<int>(boardActions_.size()) && !boardActions_[static_cast<size_t>(i)].actionType.empty()) {
            tooltip = boardActions_[static_cast<size_t>(i)].actionType;
            // Only the first action supplies the icon, while the tooltip receives the full list. A
            // missing icon is logged and the slot is still built. This must read tooltip before it
            // is moved from below.
            icon = repository.GetSprite(tooltip.front());
            if (!icon)
                Platform::Debug::LogError("[BoardPresenter] no icon for board action " +
                                          std::to_string(static_cast<int>(tooltip.front())));
        }
        // The zone is open-ended: with a start of 3, slots 3 and up are in it.
        slot.Setup(icon, i >= startZulmekZone_);
        // The result of Find is used unchecked, so the slot must have a child named Tooltip.
        slot.Find<SlotTooltipComponent>("Tooltip")->Setup(std::move(tooltip));
        slots_.push_back(&slot);
    }
}

void BoardPresenter::EnactPolicy() {
    for (auto* slot : slots_)
        if (!slot->GetEnactState()) {
            slot->EnactPolicy();
            return;
        }
}

void BoardPresenter::UpdateBoardState(int enactedSize) {
    // Brings the first enactedSize slots to the enacted state. Slots already enacted are skipped,
    // so repeating the call is harmless; it never reverts a slot, and a count above the board size
    // stops at the last slot.
    for (int i = 0; i < enactedSize && i < static_cast<int>(slots_.size()); ++i)
        if (!slots_[static_cast<size_t>(i)]->GetEnactState()) slots_[static_cast<size_t>(i)]->EnactPolicy();
}

int BoardPresenter::GetLastEnactedSlotIndex() const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i]->GetEnactState()) return static_cast<int>(i) - 1;
    return -1;
}

SlotPresenter* BoardPresenter::GetLastEnactedSlot() const {
    const int i = GetLastEnactedSlotIndex();
    return i < 0 ? nullptr : slots_[static_cast<size_t>(i)];
}

// Counts slots instead of using GetLastEnactedSlotIndex, because that returns -1 for a full board
// as well as an empty one.
bool BoardPresenter::IsAllCardEnacted() const {
    int enacted = 0;
    for (auto* slot : slots_) enacted += slot->GetEnactState();
    return enacted == boardSize_;
}

BoardPresenterController::BoardPresenterController(std::string name) : Widget(std::move(name)) {}

BoardPresenterController::~BoardPresenterController() {
    // The refresh callback captures this, so it is replaced with an empty one before the
    // controller goes away.
    if (_boardModel) _boardModel->onRefresh = [] {};
    if (stateManager_) stateManager_->UnRegister(static_cast<Logic::IGameStateUpdater*>(this));
}

void BoardPresenterController::Setup(Logic::BoardsModel* boardModel, Logic::IGameStateDataManager* stateManager) {
    _boardModel = boardModel;
    stateManager_ = stateManager;
    if (_boardModel) _boardModel->onRefresh = [this] { UpdateUI(); };
    CreateBoards();
    // Registered last, once the boards exist. The cast selects the IGameStateUpdater base, and the
    // destructor unregisters with the same cast so that both calls pass the same pointer.
    if (stateManager_) stateManager_->Register(static_cast<Logic::IGameStateUpdater*>(this));
}

BoardPresenter* BoardPresenterController::Board(PartyType type) const {
    auto it = _gameBoardsPresenter.find(type);
    return it == _gameBoardsPresenter.end() ? nullptr : it->second;
}

void BoardPresenterController::CreateBoards() {
    if (!_boardModel) return;
    for (const auto& [type, board] : _boardModel->boards) {
        auto& view = Add<BoardPresenter>("Board_" + std::to_string(static_cast<int>(type)), type);
        view.Setup(board.boardSize, board, boardActionSpriteRepository);
        _gameBoardsPresenter[type] = &view;
    }
}

void BoardPresenterController::UpdateUI() {
    if (!_boardModel) return;
    for (auto& [type, board] : _boardModel->boards) {
        if (!board.hasBoardUpdated) continue;
        if (auto* view = Board(type)) {
            // The slot is enacted before the sounds, which are chosen from the index of the last
            // enacted slot. One flag enacts one slot.
            view->EnactPolicy();
            PlayEnactmentSounds(*view);
        }
        // Cleared so that the next refresh does not enact another slot for the same policy.
        board.hasBoardUpdated = false;
    }
}

void BoardPresenterController::UpdateState() {
    if (!_boardModel) return;
    // The old views are destroyed before the map is cleared and rebuilt, so BoardPresenter and
    // slot pointers obtained earlier must not be used after a restore.
    for (auto& [type, view] : _gameBoardsPresenter) DestroyChild(*view);
    _gameBoardsPresenter.clear();
    for (auto& [type, board] : _boardModel->boards) board.hasBoardUpdated = true;
    CreateBoards();
    // A restore shows the boards as they stand, silently.
    for (auto& [type, board] : _boardModel->boards) {
        board.hasBoardUpdated = false;
        if (auto* view = Board(type)) view->UpdateBoardState(board.GetEnactedPolicyCount());
    }
}

// Enacts on the view alone: the model's update flag is untouched and no sound plays. A party
// without a board is ignored.
void BoardPresenterController::EnactPolicy(PartyType partyType) {
    if (auto* view = Board(partyType)) view->EnactPolicy();
}

void BoardPresenterController::PlayEnactmentSounds(const BoardPresenter& board) {
    auto audio = AudioManager::Find();
    if (!audio) return;
    if (board.BoardType() == PartyType::Liberal) {
        audio->PlaySound(SoundType::LiberalPolicyEnactedTutorial);
        if (!board.IsAllCardEnacted())
            audio->PlaySound(SoundType::ConferringAfterEnactmentWithoutPowerStartTutorial, 1, SecondSoundDelay);
        return;
    }
    const int i = board.GetLastEnactedSlotIndex();
    const int n = _boardModel ? _boardModel->playerCount : 0;
    // These two indexes skip the general enactment sound.
    if (i != THIRD_FASCIST_POLICY_INDEX && i != SIXTH_FASCIST_POLICY_INDEX)
        audio->PlaySound(SoundType::FascistPolicyEnactedTutorial);
    switch (i) {
        case FIRST_FASCIST_POLICY_INDEX:
        case SECOND_FASCIST_POLICY_INDEX:
            // The player count needed for the inspect sound is 9 at the first slot and 7 at the
            // second. With 8 players, the first policy gives the conferring sound and the second
            // the inspect sound. Without a model n is 0, which gives conferring.
            audio->PlaySound(n >= (i == FIRST_FASCIST_POLICY_INDEX ? 9 : 7)
                                 ? SoundType::InspectPowerActiveTutorial
                                 : SoundType::ConferringAfterEnactmentWithoutPowerStartTutorial,
                             1, SecondSoundDelay);
            break;
        case THIRD_FASCIST_POLICY_INDEX:
            audio->PlaySound(SoundType::ThirdFascistPolicyEnactedTutorial, 2.5f);
            // Below 7 players no special-election sound follows.
            if (n >= 7)
                audio->PlaySound(SoundType::ConferringBeforeSpecialElectionStartTutorial, 1, SpecialElectionSoundDelay);
            break;
        case FOURTH_FASCIST_POLICY_INDEX:
            audio->PlaySound(SoundType::ConferringBeforeExecutionStartTutorial, 1, SecondSoundDelay);
            break;
        case FIFTH_FASCIST_POLICY_INDEX:
        case SIXTH_FASCIST_POLICY_INDEX:
            audio->PlaySound(SoundType::VetoPowerActiveTutorial, 1, SecondSoundDelay);
            break;
        default:
            break;
    }
}

}  // namespace BoardGame::Kovra::Screen
