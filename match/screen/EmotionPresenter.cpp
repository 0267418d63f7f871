/*
 * Drives the reaction buttons a listener sees while someone else speaks. SetState supplies the
 * callbacks and the visibility; a press then runs its callback and locks the pressed control for
 * CoolDownSeconds. Like and dislike share one lock, the challenge has its own, and the sticker
 * button locks when its popup closes rather than when it is pressed.
 */
#include "match/screen/EmotionPresenter.h"

#include "platform/core/Loop.h"

namespace BoardGame::Kovra::Screen {

using namespace Platform::Ui;

EmotionPresenter::EmotionPresenter(std::string name)
    : Widget(std::move(name)),
      like(Add<PlayerEmojiContent>("like")),
      dislike(Add<PlayerEmojiContent>("dislike")),
      challenge(Add<Button>("challenge")),
      stickerButton(Add<Button>("stickerButton")),
      stickerCover(stickerButton.Add<Image>("stickerCover"))
{
    stickerCover.SetRadialFill();
    // The cover is a radial fill over the sticker button: 0 leaves the button uncovered, 1 covers
    // it fully.
    stickerCover.SetFillAmount(0);
    like.button.onClick.AddListener([this] { OnLike(); });
    dislike.button.onClick.AddListener([this] { OnDislike(); });
    challenge.onClick.AddListener([this] { OnRequestChallenge(); });
    stickerButton.onClick.AddListener([this] { OnStickerButtonPressed(); });
    SetActive(false);
}

void EmotionPresenter::Setup(const std::string& likeSpine, const std::string& dislikeSpine, const std::string& myEmoteBack)
{
    like.Setup(likeSpine, myEmoteBack);
    dislike.Setup(dislikeSpine, myEmoteBack);
}

void EmotionPresenter::SetState(bool state, bool canEmotion, std::function<void(const std::string&)> reactCallback,
                                std::function<void()> requestChallenge, std::function<void()> openStickerPopup)
{
    reactCallback_ = std::move(reactCallback);
    requestChallenge_ = std::move(requestChallenge);
    like.SetActive(canEmotion);
    dislike.SetActive(canEmotion);
    like.SetInteractable(true);
    dislike.SetInteractable(true);
    stickerButton.SetActive(canEmotion && stickersFeatureAvailable);
    // Read before SetActive, because afterwards the old visibility is gone. Only a change from
    // hidden to shown resets the sticker lock, so a repeated SetState on a visible widget leaves a
    // running sticker cool-down alone.
    bool wasShown = ActiveSelf();
    SetActive(state);
    openStickerPopup_ = std::move(openStickerPopup);
    if (state && !wasShown) {
        stickerCover.SetFillAmount(0);
        stickerButton.interactable = true;
    }
}

void EmotionPresenter::React(const std::string& id)
{
    if (reactCallback_) reactCallback_(id);
    // Either reaction locks both buttons, so a like cannot be followed at once by a dislike.
    like.SetInteractable(false);
    dislike.SetInteractable(false);
    like.StartTimer(static_cast<float>(CoolDownSeconds));
    dislike.StartTimer(static_cast<float>(CoolDownSeconds));
    WaitSecondsThen(CoolDownSeconds, [this] {
        like.SetInteractable(true);
        dislike.SetInteractable(true);
    });
}

void EmotionPresenter::OnRequestChallenge()
{
    if (requestChallenge_) requestChallenge_();
    challenge.interactable = false;
    WaitSecondsThen(CoolDownSeconds, [this] { challenge.interactable = true; });
}

void EmotionPresenter::Active(bool state)
{
    like.SetInteractable(state);
    dislike.SetInteractable(state);
    // Passing false leaves the challenge button as it is; passing true also ends its cool-down
    // early.
    if (state) challenge.interactable = true;
}

void EmotionPresenter::OnStickerButtonPressed()
{
    if (openStickerPopup_) openStickerPopup_();
}

void EmotionPresenter::OnCloseStickerPopup()
{
    stickerButton.interactable = false;
    stickerCover.SetFillAmount(1);
    // The routine starts only while the widget is visible. If it is hidden, the button stays
    // locked until SetState shows the widget again and resets it.
    if (ActiveInHierarchy()) Platform::StartRoutine(static_cast<BasePresenter*>(this), StickerCoolDown());
}

Platform::Routine EmotionPresenter::StickerCoolDown()
{
    double remaining = CoolDownSeconds;
    while (remaining > 0) {
        co_await Platform::NextFrame{};
        remaining -= Platform::Loop::Main().DeltaTime();
        // The fill is the share of time left: with 1.5 of 3 seconds remaining it is 0.5. The last
        // frame usually overshoots, so the value is held at 0 instead of going negative.
        stickerCover.SetFillAmount(static_cast<float>(std::max(0.0, remaining) / CoolDownSeconds));
    }
    stickerButton.interactable = true;
}

}  // namespace BoardGame::Kovra::Screen
