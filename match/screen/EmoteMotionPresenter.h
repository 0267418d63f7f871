#pragma once
// Thrown emotes: the view flies from the sender's seat to the receiver's, plays its hit sound,
// stays a while, fades and goes; the receiver's seat then shows the emote as its emote icon.
#include <memory>
#include <string>

#include "match/rules/EmotePresentationConfig.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Tween.h"

namespace BoardGame::Kovra::Screen {

class PlayerInfoPresenterController;

class EmotePresentation : public Platform::Ui::Widget {
public:
    static constexpr double DestroySeconds = 1;
    explicit EmotePresentation(std::string name) : Widget(std::move(name)), audioSource(Name()) {}
    Platform::Ui::AudioSource audioSource;
    // Fades the view out over a second, then destroys it.
    virtual void PlayDestroyAnimation() {}
    virtual void OnReachDestination() {}
    void PlayHitSfx(std::shared_ptr<const Platform::Ui::AudioClip> clip) { audioSource.PlayOneShot(std::move(clip)); }

protected:
    void DestroyAfterFade(std::shared_ptr<Platform::Ui::Tween> fade);
};

class SpriteEmotePresentation : public EmotePresentation {
public:
    explicit SpriteEmotePresentation(std::string name);
    Platform::Ui::Image& emoteImage;
    void PlayDestroyAnimation() override;
};

class SpineEmotePresentation : public EmotePresentation {
public:
    explicit SpineEmotePresentation(std::string name);
    Platform::Ui::SkeletonGraphic& emoteSpine;
    std::string _hitAnimationName;
    void Setup(const Logic::SpineEmotePresentationConfig& config);
    // The hit animation waits at time scale 0 until the view lands.
    void OnReachDestination() override { emoteSpine.timeScale = 1; }
    void PlayDestroyAnimation() override;
};

class EmoteMotionPresenter : public Platform::Ui::Widget {
public:
    static constexpr float ZAxisScale = 1.25f;

    explicit EmoteMotionPresenter(std::string name = "emoteMotionPresenter") : Widget(std::move(name)) {}

    void Setup(PlayerInfoPresenterController* seatTable,
               std::shared_ptr<const Logic::EmotePresentationConfigRepository> repository);
    // Nothing is shown (false) for an emote without a config or a seat that is not at the table.
    bool SendEmote(int senderId, int receiverId, const std::string& emoteName);
    // The seat's position, or the origin for no such seat.
    Platform::Ui::Vector2 GetPlayerPosition(int playerId) const;
    // The receiver seat's emote icon becomes the emote.
    void ChangeEmoteIcon(int playerId, const std::string& emoteName);

    PlayerInfoPresenterController* _playerInfoPresenterController = nullptr;
    std::shared_ptr<const Logic::EmotePresentationConfigRepository> emotePresentationConfigRepository;

private:
    EmotePresentation* MakeView(const Logic::EmotePresentationConfig& config);
    int flights_ = 0;
};

}  // namespace BoardGame::Kovra::Screen
