/*
 * Draws the leaving player like a slot machine: the tied seats are repeated many times in a row,
 * and the strip slides until the chosen seat stands in the frame. Setup builds the copies and
 * defers StartAnimation, which measures the laid-out strip and runs four moves in sequence. The
 * empty, failed and completed paths all go through Finish, which closes the popup once and passes
 * doneAction_ on.
 */
#include "match/screen/popups/Popup_RandomExit.h"

#include "foundation/Utility.h"
#include "match/screen/PlayerInfoPresenterController.h"
#include "match/screen/popups/PopupsStaticTexts.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

using Platform::Ui::Ease;
using Platform::Ui::TweenRunner;

Popup_RandomExit::Popup_RandomExit(std::string name) : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    text_ = &c.Add<Platform::Ui::Text>("Text");
    frame_ = &c.Add("Frame");
    frame_->Rect().sizeDelta = {760, 300};
    strip_ = &frame_->Add<Platform::Ui::HorizontalLayoutGroup>("Strip");
}

// Gives the strip position of the first move. With 5 players and a step of 200 it is 60 - 200 * 2
// = -340; three players get a fixed -270 and fewer get 0.
float Popup_RandomExit::ShowTillLast(int count, float step) {
    if (count > 3) return 60 - step * static_cast<float>(count - 3);
    if (count == 3) return -270;
    return 0;
}

void Popup_RandomExit::Setup(const std::vector<Logic::PlayerData>& players, int exitingPlayerId,
                             std::function<void()> doneAction) {
    doneAction_ = std::move(doneAction);
    contentCount = static_cast<int>(players.size());
    // Integer division keeps the strip at 100 seats or fewer: 3 players give 33 copies, 4 give 25.
    // Zero players must not reach the division. StartAnimation aims at the second-to-last copy, so
    // it needs at least two.
    repeatTimes = contentCount ? 100 / contentCount : 0;
    selectedPlayerIndex = -1;
    for (int i = 0; i < contentCount; ++i)
        if (players[static_cast<size_t>(i)].userId == exitingPlayerId) {
            selectedPlayerIndex = i;
            break;
        }
    frame_->Rect().sizeDelta.x = contentCount < 4 ? 420.f : 760.f;
    text_->SetText(PopupsStaticTexts::Format(PopupsStaticTexts::RandomExitWillHappen, std::to_string(contentCount)));
    SetMaxScale();
    SetActive(true);
    if (contentCount == 0) {
        // Nothing to run past the frame.
        Finish(0);
        return;
    }
    for (int r = 0; r < repeatTimes; ++r) {
        auto seats = PlayerPresenterPresets::InstantiatePlayersObjects(contentCount, *strip_, true);
        for (int k = 0; k < contentCount && k < static_cast<int>(seats.size()); ++k) {
            seats[static_cast<size_t>(k)]->SetupSeat(players[static_cast<size_t>(k)], nullptr, nullptr, false, false,
                                                     true, false);
            seats[static_cast<size_t>(k)]->Show();
        }
    }
    WaitFrame([this] { WaitFrame([this] { StartAnimation(); }); }, 4);
}

void Popup_RandomExit::StartAnimation() {
    if (selectedPlayerIndex < 0) {
        Platform::Debug::LogError("[Popup_RandomExit] the exiting player is not among the tied players");
        Finish(CloseDelay);
        return;
    }
    // The sizes and positions read below depend on the layout, so it is rebuilt first.
    Platform::Ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*strip_);
    auto& first = strip_->Child(0);
    const float w = first.Rect().sizeDelta.x;
    const float d = w + strip_->spacing;
    const float x0 = first.Rect().anchoredPosition.x;
    const float F = frame_->Rect().sizeDelta.x;
    // Brings the chosen seat of the second-to-last copy to half the frame width, with one more
    // copy after it. For F 760, x0 50, d 110, 4 players, index 1 and 25 copies, the seat is number
    // 1 + 4 * 23 = 93, so the strip stops at 380 - (50 + 10230) = -9900.
    destination = F / 2 - (x0 + d * static_cast<float>(selectedPlayerIndex + contentCount * (repeatTimes - 2)));
    showTillLast = ShowTillLast(contentCount, d);

    auto& runner = TweenRunner::Main();
    auto& rect = strip_->Rect();
    rect.anchoredPosition.x = StripStartX;
    auto moveX = [this, &runner](float x, double seconds) {
        Platform::Ui::Vector2 to{x, strip_->Rect().anchoredPosition.y};
        return runner.Move(*strip_, to, seconds);
    };
    // The third move stops half a seat to a random side; the last one then settles on the
    // destination.
    const float side = VisualRandom().Value() < 0.5f ? w / 2 : -w / 2;
    auto step = [&](float x, double seconds, double delay, Ease ease) {
        auto t = moveX(x, seconds);
        t->SetDelay(delay).SetEase(ease);
        return t;
    };
    auto seq = runner.NewSequence();
    seq->Append(step(showTillLast, 2, 0.5, Ease::OutCirc));
    seq->Append(step(0, 2, 1, Ease::OutSine));
    seq->Append(step(destination + side, 7, 1, Ease::OutQuart));
    seq->Append(step(destination, 5, 0, Ease::OutSine));
    seq->OnComplete([this] { Finish(CloseDelay); });
    seq->SetTarget(strip_->LifeToken());
}

void Popup_RandomExit::Finish(double delay) {
    if (finished_) return;
    finished_ = true;
    Close(doneAction_, delay);
}

}  // namespace BoardGame::Kovra::Screen
