/*
 * Presents the end of a match: the winner's background, the rewards counted up, and the ways on to
 * the next scene or the chat. The constructor builds every group and hides the optional ones;
 * Setup stores the DTO, announces the page and turns on what the amounts call for. Each amount
 * runs in its own CountUp routine. The buttons later read the stored DTO, so Setup must come
 * before they are used.
 */
#include "match/screen/popups/Popup_MatchResult.h"

#include <cmath>
#include <cstdlib>

#include "foundation/ApplicationManagerSceneController.h"
#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "match/screen/PresenterUtility.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "server/ImageLoadManager.h"

namespace BoardGame::Kovra::Screen {

namespace Events = Features::Global::MicroEvents;

Popup_MatchResult::Popup_MatchResult(std::string name) : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    background_ = &c.Add<Platform::Ui::Image>("Background");
    rewards_ = &c.Add("Rewards");
    trophy_ = &rewards_->Add<Platform::Ui::Text>("Trophy");
    coin_ = &rewards_->Add<Platform::Ui::Text>("Coin");
    star_ = &rewards_->Add("StarAmount").Add<Platform::Ui::Text>("Star");
    // The parent is hidden, not the text, so that the whole star group goes; Setup turns it on
    // again for a positive count.
    star_->Parent()->SetActive(false);
    auto& season = rewards_->Add("SeasonPass");
    seasonPass_ = &season.Add<Platform::Ui::Text>("Amount");
    seasonPassImage_ = &season.Add<Platform::Ui::Image>("Image");
    season.SetActive(false);
    friendly_ = &c.Add("FriendlyReward");
    friendly_->SetActive(false);
    c.Add<Platform::Ui::Button>("Continue").onClick.AddListener([this] { OnContinueButtonPressed(); });
    // The chat button opens the after-match chat and closes the result.
    c.Add<Platform::Ui::Button>("Chat").onClick.AddListener([this] {
        StartChat();
        Close(nullptr, ManagerCloseDelay);
    });
    // Shown only where the after-match chat is installed.
    c.Find("Chat")->SetActive(static_cast<bool>(openAfterMatchChat));
}

void Popup_MatchResult::Setup(MatchResultPopupDTO dto, bool isFriendly, std::string seasonPassImageUrl) {
    dto_ = std::move(dto);
    // True only when both senders are present; StartChat then passes them on as a pair.
    isPhoton = dto_.SendMessageToServer && dto_.SendHistoryRecToServer;
    SetActive(true);
    Foundation::EventManager::PropagateIfRegistered(Events::ShowMatchResultPage{});
    // The last result is stored as 1 or 0, and skipped when no data manager is registered.
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        data->SetValueForFieldOfType<Foundation::DataFields::LastMatchResult>(dto_.IsWin ? 1 : 0);
    switch (dto_.IsKovraWin) {
        case 0: background_->spriteId = liberalWin; break;
        case 1: background_->spriteId = fascistWin; break;
        case 2: background_->spriteId = radicalWin; break;
        default: break;  // an unknown winner keeps the neutral background
    }
    // Hides the parent of all reward texts. The counts below still run, but a star or season-pass
    // group made active stays out of sight under it.
    if (isFriendly) HandleFriendlyMatchUI();

    Platform::Debug::Log("trophy count : " + std::to_string(dto_.TrophyCount) +
                         ", coin count : " + std::to_string(dto_.CoinCount) + " ");
    StartCountUp(*trophy_, dto_.TrophyCount);
    StartCountUp(*coin_, dto_.CoinCount);
    if (dto_.StarCount > 0) {
        star_->Parent()->SetActive(true);
        StartCountUp(*star_, dto_.StarCount);
    }
    if (dto_.SeasonPassRewardCount > 0) {
        LoadSeasonPassImage(seasonPassImageUrl);
        seasonPass_->Parent()->SetActive(true);
        StartCountUp(*seasonPass_, dto_.SeasonPassRewardCount);
    }
}

void Popup_MatchResult::LoadSeasonPassImage(const std::string& url) {
    auto images = ImageLoadManager::Find();
    if (!images) return;
    // The download may finish after the popup is destroyed. The callback therefore checks this
    // token, which expires with alive_, before it touches seasonPassImage_.
    std::weak_ptr<bool> alive = alive_;
    // A picture that cannot be had leaves the group without it.
    images->LoadImage(
        url,
        [this, alive](ImageLoadManager::Texture texture) {
            if (!alive.expired() && texture) ImageSetUtilities::SetImageFromTexture(*seasonPassImage_, texture);
        },
        false, [] {});
}

void Popup_MatchResult::StartCountUp(Platform::Ui::Text& text, int amount) {
    // Zero is written at once, with no sign and no routine.
    if (amount == 0) {
        text.SetText(PresenterUtility::ConvertToPersianNumber("0"));
        return;
    }
    // The routine is registered under this popup as a MatchPopup, the type any code stopping it by
    // owner has to use as well.
    Platform::StartRoutine(static_cast<const MatchPopup*>(this), CountUp(&text, amount));
}

// Takes 20 steps of 0.1 seconds, so any amount needs about 2 seconds. For 50 the step is 2.5 and
// the text reads +2, +5, +7 and so on up to +50, fractions being cut off.
Platform::Routine Popup_MatchResult::CountUp(Platform::Ui::Text* text, int amount) {
    const std::string sign = amount > 0 ? "+" : "-";
    // Converted to double before abs, since the lowest int has no positive counterpart as an int.
    const double target = std::abs(static_cast<double>(amount));
    const double step = target / CountSteps;
    for (int i = 1; i <= CountSteps; ++i) {
        co_await Platform::WaitForSecondsRealtime(CountStepSeconds);
        // The last step uses the target itself, because a rounding error in step * 20 could be cut
        // down to one less.
        const double value = i == CountSteps ? target : step * i;
        text->SetText(sign + PresenterUtility::ConvertToPersianNumber(std::to_string(static_cast<long long>(value))));
    }
}

void Popup_MatchResult::HandleFriendlyMatchUI() {
    rewards_->SetActive(false);
    friendly_->SetActive(true);
}

void Popup_MatchResult::OnContinueButtonPressed() {
    Foundation::EventManager::PropagateIfRegistered(Events::OnContinueButtonPressedInResultPage{});
    // An installed hook replaces the normal scene change entirely; with neither hook nor scene
    // controller, only the event is sent.
    if (changeSceneToMeta) {
        changeSceneToMeta();
    } else if (auto scenes = Foundation::ServiceLocator::TryFind<Foundation::ApplicationManagerSceneController>()) {
        scenes->ChangeSceneToMetaAfterGameplaySession(true, false);
    }
}

void Popup_MatchResult::StartChat() {
    Foundation::EventManager::PropagateIfRegistered(Events::OnChatButtonPressedInResultPage{});
    Platform::Debug::Log("Chat Started");
    AfterMatchChatRequest request;
    const auto since = Platform::UtcClock::Now() - dto_.GameFinishTime;
    // Whole seconds, cut off: 90.8 seconds after the finish gives 90.
    request.secondsSinceFinish = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
    request.MyLogicalId = dto_.MyLogicalId;
    request.MyRoleName = dto_.MyRoleName;
    request.MyRole = dto_.MyRole;
    request.SeatServerId = dto_.SeatServerId;
    // The request leaves both senders empty unless both exist, so the chat never gets just one of
    // them.
    if (isPhoton) {
        request.SendMessageToServer = dto_.SendMessageToServer;
        request.SendHistoryRecToServer = dto_.SendHistoryRecToServer;
    }
    if (openAfterMatchChat) openAfterMatchChat(request);
}

// Runs the callback carried by the DTO, not StartChat, which is what the popup's own Chat button
// calls; both ways end by closing the popup.
void Popup_MatchResult::OnChatButtonPressed() {
    if (dto_.OnChatButtonClick) dto_.OnChatButtonClick();
    Close(nullptr, ManagerCloseDelay);
}

}  // namespace BoardGame::Kovra::Screen
