/*
 * Keeps the current speaker's record, derives two label texts from it and starts the timers of the
 * speech. Setup stores the callbacks and passes the record on, which refreshes the labels through
 * OnReceivedData; ActivateVoiceChat then builds one timer for each starter it was given.
 */
#include "match/rules/VoiceChatPresenter.h"

#include <any>
#include <cmath>
#include <cstdio>

#include "platform/core/Debug.h"

namespace BoardGame::Logic {

namespace Timer = ::BoardGame::Kovra::Featurs::Timer;

bool VoiceChatPresentation::SetupPlayerVoiceChatData(const PlayerVoiceData& record)
{
    // The pointer form of dynamic_cast yields null on a mismatch, and the record held before then
    // stays in place.
    const auto* queued = dynamic_cast<const QueueBaseVoiceChatPlayerData*>(&record);
    if (!queued) {
        Platform::Debug::LogError("[VoiceChatPresentation] player record of player " + record.playerId +
                                  " is not a speaking-queue record");
        return false;
    }
    // Stores a copy, so later changes to the caller's record do not reach the labels.
    PlayerData_ = std::make_shared<QueueBaseVoiceChatPlayerData>(*queued);
    OnReceivedData();
    return true;
}

void VoiceChatPresenter::Setup(UiData uiData, Action onStart, Action onComplete,
                               Action onCancel)
{
    _uiData = std::move(uiData);
    _onStart = std::move(onStart);
    _onComplete = std::move(onComplete);
    _onCancel = std::move(onCancel);
    SetupPlayerVoiceChatData(_uiData.playerVoiceChatData);
}

void VoiceChatPresenter::ActivateVoiceChat(const TimerStarter& startClientTimer, const TimerStarter& startHostTimer,
                                           float moderatorWritingTime)
{
    // The accepted record takes precedence over the screen data; 30 spoken seconds and 5 of
    // writing time give timers of 35.
    const float spoken = PlayerData_ ? PlayerData_->spokenTimeAmount : _uiData.playerVoiceChatData.spokenTimeAmount;
    const float duration = spoken + moderatorWritingTime;
    if (startClientTimer)
        startClientTimer(std::make_shared<Timer::TimerDto>(_uiData.sendTime, std::any(false), Timer::TimerType::Both,
                                                           false, _onComplete, _onStart, _onCancel, duration, -1, true));
    if (startHostTimer)
        startHostTimer(std::make_shared<Timer::TimerDto>(_uiData.sendTime, std::any(), Timer::TimerType::HUD, false,
                                                         nullptr, nullptr, nullptr, duration, -1, true));
}

std::string VoiceChatPresenter::FormatRemainingTime(float seconds)
{
    long whole = 0;
    // The cap keeps the cast within the range of long. NaN fails both comparisons and shows as
    // 0:00, while 125.9 is cut to 125 and shows as 2:05.
    if (seconds >= 1e9f)
        whole = 1000000000L;
    else if (seconds > 0)
        whole = static_cast<long>(std::trunc(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

void VoiceChatPresenter::UpdateState()
{
    // Without a record the labels keep their previous text.
    if (!PlayerData_) return;
    RemainingTime_ = FormatRemainingTime(PlayerData_->spokenTimeAmount);
    RemaningTurn_ = std::to_string(PlayerData_->spokenTimeCount);
}

}  // namespace BoardGame::Logic
