#pragma once
// The current speaker's display in a policy-card conversation, headless: the remaining
// seconds and turns as label texts, and the two timers of the speech (the client countdown the
// player sees, the host's guard). The screen draws from the labels.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "match/ports/TimerDto.h"
#include "match/rules/QueueBaseVoiceChatPriorityProviderService.h"

namespace BoardGame::Logic {

// Holds the speaker's record; a record of another kind than the speaking queue's is refused.
class VoiceChatPresentation {
public:
    virtual ~VoiceChatPresentation() = default;
    // False (logged) for a record that is not a speaking-queue record.
    bool SetupPlayerVoiceChatData(const PlayerVoiceData& record);
    const std::shared_ptr<QueueBaseVoiceChatPlayerData>& PlayerData() const { return PlayerData_; }

protected:
    virtual void OnReceivedData() {}
    std::shared_ptr<QueueBaseVoiceChatPlayerData> PlayerData_;
};

class VoiceChatPresenter : public VoiceChatPresentation {
public:
    using Action = std::function<void()>;
    using TimerStarter = std::function<void(std::shared_ptr<::BoardGame::Kovra::Featurs::Timer::TimerDto>)>;

    // What the presenter reads of the activate-voice screen data.
    struct UiData {
        std::chrono::system_clock::time_point sendTime{};
        QueueBaseVoiceChatPlayerData playerVoiceChatData;
    };

    void Setup(UiData uiData, Action onStart, Action onComplete, Action onCancel);
    // The port's activate-voice data: its send time (spentTime) and the speaker's record.
    template <typename ActivateVoiceUiData>
    void Setup(const ActivateVoiceUiData& uiData, Action onStart, Action onComplete, Action onCancel)
    {
        Setup(UiData{uiData.spentTime, uiData.playerVoiceChatData}, std::move(onStart), std::move(onComplete),
              std::move(onCancel));
    }
    // Client timer (HUD and seat, with the callbacks) and host timer (HUD, no callbacks), both
    // of the speaker's seconds plus the moderator's writing time from the send time. A missing
    // starter is skipped.
    void ActivateVoiceChat(const TimerStarter& startClientTimer, const TimerStarter& startHostTimer,
                           float moderatorWritingTime);
    // Refreshes the two labels from the record.
    void UpdateState();

    const std::string& RemainingTime() const { return RemainingTime_; }
    const std::string& RemaningTurn() const { return RemaningTurn_; }

    // Whole seconds as minutes and two-digit seconds ("2:05"); below 0 shows "0:00".
    static std::string FormatRemainingTime(float seconds);

protected:
    void OnReceivedData() override { UpdateState(); }

private:
    Action _onStart, _onComplete, _onCancel;
    UiData _uiData;
    std::string RemainingTime_;
    std::string RemaningTurn_;
};

}  // namespace BoardGame::Logic
