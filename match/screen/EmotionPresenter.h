#pragma once
// The emotion widget of a listener: like, dislike, challenge and sticker buttons. Each react
// and the challenge request cool down for 3 s before the button works again.
#include <functional>
#include <string>

#include "match/screen/BasePresenter.h"
#include "match/screen/PlayerOptions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Widget.h"

namespace BoardGame::Kovra::Screen {

class EmotionPresenter : public Platform::Ui::Widget, public BasePresenter {
public:
    static constexpr double CoolDownSeconds = 3;
    explicit EmotionPresenter(std::string name = "emotionPresenter");

    PlayerEmojiContent& like;
    PlayerEmojiContent& dislike;
    Platform::Ui::Button& challenge;
    Platform::Ui::Button& stickerButton;
    Platform::Ui::Image& stickerCover;
    // The stickers feature flag; off offline.
    bool stickersFeatureAvailable = false;

    void Setup(const std::string& likeSpine, const std::string& dislikeSpine, const std::string& myEmoteBack);
    void SetState(bool state, bool canEmotion, std::function<void(const std::string&)> reactCallback,
                  std::function<void()> requestChallenge, std::function<void()> openStickerPopup);
    void OnLike() { React("0"); }
    void OnDislike() { React("1"); }
    void OnRequestChallenge();
    void DeactiveChallengeOption() { challenge.SetActive(false); }
    void OnStickerButtonPressed();
    void OnCloseStickerPopup();
    void Active(bool state);

private:
    void React(const std::string& id);
    Platform::Routine StickerCoolDown();

    std::function<void(const std::string&)> reactCallback_;
    std::function<void()> requestChallenge_;
    std::function<void()> openStickerPopup_;
};

}  // namespace BoardGame::Kovra::Screen
