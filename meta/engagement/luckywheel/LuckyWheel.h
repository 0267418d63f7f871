#pragma once
// The lucky wheel: eight reward packages, one spin per server-set interval after a rewarded
// video. The server picks the prize; the wheel then turns so the won slice stops under the
// marker, the reward result popup shows the prize and the wheel popup closes.
//
//   Popup_LuckyWheelPresenter/Content/{Header, Lights, NextSpinText, SpinButton, CloseButton, Marker,
//                                      Wheel/Slice_<i>/{Amount, TextOnly, Image}}
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/JsonNode.h"
#include "foundation/JsonSerializer.h"
#include "foundation/ServiceLocator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "server/GeneralPurposeMainServerRequest.h"
#include "ui/BasePopup.h"

namespace Features::LayerTwo::LuckyWheel {

struct LuckyWheelStaticTexts {
    static constexpr const char* Empty = "پوچ";
    static constexpr const char* Spin = "چرخاندن";
};

struct GetRewardsPopupLuckyWheelResponseData {
    std::vector<int32_t> rewardsList, rewardsAmountList;
    std::vector<std::string> rewardsImageIdList, rewardsNameList;
    int32_t luckywheelId = 0;
    explicit GetRewardsPopupLuckyWheelResponseData(const Foundation::JsonNode& reply);
};
struct GetSingleClaimedRewardPopupLuckyWheelResponseData {
    int32_t claimedReward = -1;
    std::optional<Foundation::DateTime> nextAvailableSpin;
    explicit GetSingleClaimedRewardPopupLuckyWheelResponseData(const Foundation::JsonNode& reply);
};
struct GetNextAvailableSpinTimePopupLuckyWheelResponseData {
    Foundation::DateTime nextAvailableSpin;
    explicit GetNextAvailableSpinTimePopupLuckyWheelResponseData(const Foundation::JsonNode& reply);
};

class GetRewardsPopupLuckyWheelRequest : public GeneralPurposeMainServerRequest<GetRewardsPopupLuckyWheelResponseData> {
public:
    GetRewardsPopupLuckyWheelRequest() : GeneralPurposeMainServerRequest(true, "NaN") { SetHandleError(false); }
    std::string GetLink() override { return "/api/lucky_wheel/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& r) override { Succeed(GetRewardsPopupLuckyWheelResponseData(r)); }
};
// The spin changes state on the server: never cached, one key per spin, never sent twice here.
class GetSingleClaimedRewardPopupLuckyWheelRequest : public GeneralPurposeMainServerRequest<GetSingleClaimedRewardPopupLuckyWheelResponseData> {
public:
    explicit GetSingleClaimedRewardPopupLuckyWheelRequest(int32_t wheelId);
    std::string GetLink() override { return "/api/lucky_wheel/" + std::to_string(wheelId_) + "/spin/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& r) override { Succeed(GetSingleClaimedRewardPopupLuckyWheelResponseData(r)); }

private:
    int32_t wheelId_;
};
class GetNextAvailableSpinTimePopupLuckyWheelRequest : public GeneralPurposeMainServerRequest<GetNextAvailableSpinTimePopupLuckyWheelResponseData> {
public:
    GetNextAvailableSpinTimePopupLuckyWheelRequest() : GeneralPurposeMainServerRequest(true, "NaN") { SetHandleError(false); }
    std::string GetLink() override { return "/api/player/lucky_wheel/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& r) override { Succeed(GetNextAvailableSpinTimePopupLuckyWheelResponseData(r)); }
};

class LuckyWheelManager : public Foundation::IService {
public:
    // The start-up task; no overlay whatever the flag.
    void GetRewardsFromServer(std::function<void()> onComplete, std::function<void()> onFail, bool mustShowOverLoading);
    void GetNextAvailableSpinTimeFromServer(std::function<void()> onDone = nullptr);
    // onComplete after a reply (claimedRewardId -1 when it named none); onFail when the request failed.
    void GetSingleClaimedRewardFromServer(std::function<void()> onComplete, std::function<void()> onFail = nullptr);

    const std::vector<int32_t>& GetRewardsListId() const { return rewardsListId; }
    const std::vector<int32_t>& GetRewardsAmountList() const { return rewardsAmountList; }
    const std::vector<std::string>& GetRewardsImageIdList() const { return rewardsImageIdList; }
    const std::vector<std::string>& GetRewardsNameList() const { return rewardsNameList; }
    int32_t GetLuckyWheelId() const { return luckyWheelId; }
    int32_t GetClaimedRewardId() const { return claimedRewardId; }
    Foundation::DateTime NextSpinTime() const { return timespanUntilNextAvailableSpin; }
    // The time left until the next free spin on the server-corrected clock (negative when due).
    std::chrono::seconds GetNextSpinTimeSpan() const;

private:
    std::vector<int32_t> rewardsListId, rewardsAmountList;
    std::vector<std::string> rewardsImageIdList, rewardsNameList;
    int32_t luckyWheelId = 0;
    int32_t claimedRewardId = -1;
    Foundation::DateTime timespanUntilNextAvailableSpin{};
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class LuckyWheelManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

enum class AdPlacement { Shop = 0, LuckyWeel = 1 };

// Shows the lucky-wheel video; the action runs once it was watched to its end.
class LuckywheelAdPresenter {
public:
    // onStopped runs when no video was watched (none ready, or not seen to its end).
    void Setup(AdPlacement adPlacement, std::function<void()> onWatchedVideoSuccessfully, std::function<void()> onStopped = nullptr);

private:
    AdPlacement adPlacement = AdPlacement::LuckyWeel;
    std::function<void()> onWatchedVideoSuccessfully;
};

// The pointer over the wheel.
class MarkerCollisionSoundPresenter : public Platform::Ui::Image {
public:
    explicit MarkerCollisionSoundPresenter(std::string name) : Image(std::move(name)) {}
    void Setup();
    void Clear() { canDetect = false; }
    bool canDetect = false;
};

class RewardPackagePresenter : public Platform::Ui::Widget {
public:
    explicit RewardPackagePresenter(std::string name);
    Platform::Ui::Text* rewardAmount;
    Platform::Ui::Text* textOnly;
    Platform::Ui::Image* rewardImage;
};

class Popup_LuckyWheelPresenter : public BasePopup {
public:
    static constexpr int Slices = 8;
    explicit Popup_LuckyWheelPresenter(std::string name = "Popup_LuckyWheelPresenter");
    void Setup();
    void OnSpinMarkerClick();
    void ClosePopup();
    // The turn's end angle for the slice at index i.
    static float SpinAngle(int sliceIndex) { return float(sliceIndex) * 45 + 1822; }
    // The countdown text of what is left: total hours (a day and 2 hours is 26).
    static std::string CountdownText(std::chrono::seconds left);

    Platform::Ui::Ease animationCurve = Platform::Ui::Ease::OutQuart;
    bool IsSpinning() const { return isSpinning; }
    bool CanSpinTheWheel() const { return canSpinTheWheel; }
    bool IsBusy() const { return busy_; }
    Platform::Ui::Text& NextSpinText() const { return *nextAvailableSpinTimeText; }
    Platform::Ui::Button& SpinButton() const { return *spinButton; }
    Platform::Ui::Widget& Wheel() const { return *wheel; }
    Platform::Ui::Widget& Header() const { return *header; }
    MarkerCollisionSoundPresenter& Marker() const { return *marker; }
    const std::vector<RewardPackagePresenter*>& Slices_() const { return rewardsPackageList; }
    // The turn's completion (the tween calls it; a second call does nothing).
    void OnTurnCompleted();

private:
    void Tick(bool first);
    void OnVideoWatched();
    void Spin(int sliceIndex);
    void Stopped();

    std::vector<RewardPackagePresenter*> rewardsPackageList;
    int32_t luckyWheelId = 0, claimedRewardId = -1, protectedClaimedRewardId = -1;
    Platform::Ui::Text* nextAvailableSpinTimeText;
    Platform::Ui::Button* spinButton;
    std::vector<int32_t> rewardsListId, rewardsAmountList;
    std::vector<std::string> rewardsImageIdList, rewardsNameList;
    bool isSpinning = false;
    std::chrono::seconds nextSpinTime{0};
    Platform::Ui::Widget* wheel;
    MarkerCollisionSoundPresenter* marker;
    Platform::Ui::Widget* header;
    Platform::Ui::Image* lights;
    bool canSpinTheWheel = false;
    LuckywheelAdPresenter luckywheelAdPresenter;
    int doTweenLoopBreaker = 0;
    // From the tap until the turn ends or a step fails: a second tap starts nothing.
    bool busy_ = false;
    int countdownGeneration_ = 0;  // a second Setup starts the countdown again
};

class Popup_ClaimLuckyWheelReward : public BasePopup {
public:
    explicit Popup_ClaimLuckyWheelReward(std::string name = "Popup_ClaimLuckyWheelReward");
    void Setup(const std::string& rewardImageId, int rewardAmount, std::function<void()> onConfirm, bool isGem, bool isCoin);
    void OnConfirmClick();
    Platform::Ui::Text& RewardAmount() const { return *rewardAmount; }

private:
    Platform::Ui::Image* rewardImage;
    Platform::Ui::Text* rewardAmount;
    int walletCoinAmount = 0, walletGemAmount = 0;
    std::function<void()> onConfirm;
};

}  // namespace Features::LayerTwo::LuckyWheel
