#pragma once
// The policy boards: one board of slots per party, enacted from the first slot on, with the
// enactment sounds of each board.
//
//   BoardPresenterController/Board_<party>/Slots/Slot_<i>
#include <map>
#include <optional>
#include <vector>

#include "match/engine/GameStateDataManager.h"
#include "match/engine/PolicyStateModels.h"
#include "match/screen/BoardActionSpriteRepository.h"
#include "match/screen/SlotPresenter.h"

namespace BoardGame::Kovra::Screen {

using Logic::PartyType;

class BoardPresenter : public Platform::Ui::Widget {
public:
    BoardPresenter(std::string name, PartyType type);

    void Setup(int boardSize, const Logic::GameBoard& gameBoard, const BoardActionSpriteRepository& repository);
    // Enacts the first slot not yet enacted.
    void EnactPolicy();
    void UpdateBoardState(int enactedSize);
    // The slot before the first unenacted one; -1 when slot 0 is not enacted or all are.
    int GetLastEnactedSlotIndex() const;
    // None when slot 0 is not enacted or all are (the deck then uses the origin).
    SlotPresenter* GetLastEnactedSlot() const;
    bool IsAllCardEnacted() const;
    PartyType BoardType() const { return boardType_; }
    const std::vector<SlotPresenter*>& Slots() const { return slots_; }

private:
    PartyType boardType_;
    Platform::Ui::Widget* slotSpawnPoint_;
    std::vector<SlotPresenter*> slots_;
    int boardSize_ = 0;
    int startZulmekZone_ = 0;
    std::vector<Logic::BoardAction> boardActions_;
};

class BoardPresenterController : public Platform::Ui::Widget, public Logic::IGameStateUpdater {
public:
    static constexpr int FIRST_FASCIST_POLICY_INDEX = 0;
    static constexpr int SECOND_FASCIST_POLICY_INDEX = 1;
    static constexpr int THIRD_FASCIST_POLICY_INDEX = 2;
    static constexpr int FOURTH_FASCIST_POLICY_INDEX = 3;
    static constexpr int FIFTH_FASCIST_POLICY_INDEX = 4;
    static constexpr int SIXTH_FASCIST_POLICY_INDEX = 5;
    static constexpr int FIFTH_LIBERAL_POLICY_INDEX = 4;
    static constexpr float SecondSoundDelay = 2.5f;
    static constexpr float SpecialElectionSoundDelay = 6.f;

    explicit BoardPresenterController(std::string name = "BoardPresenterController");
    ~BoardPresenterController() override;

    // stateManager may be null (nothing restores the boards then).
    void Setup(Logic::BoardsModel* boardModel, Logic::IGameStateDataManager* stateManager);
    void UpdateUI();
    void UpdateState() override;
    void EnactPolicy(PartyType partyType);
    BoardPresenter* GetFascistBoard() const { return Board(PartyType::Fascist); }
    BoardPresenter* GetLiberalBoard() const { return Board(PartyType::Liberal); }

    BoardActionSpriteRepository boardActionSpriteRepository = BoardActionSpriteRepository::Default();

private:
    BoardPresenter* Board(PartyType type) const;
    void CreateBoards();
    void PlayEnactmentSounds(const BoardPresenter& board);

    std::map<PartyType, BoardPresenter*> _gameBoardsPresenter;
    Logic::BoardsModel* _boardModel = nullptr;
    Logic::IGameStateDataManager* stateManager_ = nullptr;
};

}  // namespace BoardGame::Kovra::Screen
