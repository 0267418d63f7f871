/*
 * Flies an emote view from one seat to another and runs its life as a chain of tween callbacks.
 * SendEmote checks its inputs, MakeView picks the view type from the config type, and landing
 * starts the hit effects, the stay timer and the icon change. When the timer ends,
 * PlayDestroyAnimation fades the view and DestroyAfterFade removes it from its parent. Views can
 * be destroyed at any point in between, so the later steps test a weak life token before touching
 * them.
 */
#include "match/screen/EmoteMotionPresenter.h"

#include "match/screen/PlayerInfoPresenterController.h"
#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

using Platform::Ui::Ease;
using Platform::Ui::TweenRunner;

void EmotePresentation::DestroyAfterFade(std::shared_ptr<Platform::Ui::Tween> fade)
{
    std::weak_ptr<void> alive = LifeToken();
    fade->OnComplete([this, alive] {
        // The token must be tested before any member is used, since this may already be gone.
        // DestroyChild comes last because the object must not be touched after it.
        if (alive.expired()) return;
        if (auto* parent = Parent()) parent->DestroyChild(*this);
    });
}

SpriteEmotePresentation::SpriteEmotePresentation(std::string name)
    : EmotePresentation(std::move(name)), emoteImage(Add<Platform::Ui::Image>("emoteImage"))
{
}

void SpriteEmotePresentation::PlayDestroyAnimation() { DestroyAfterFade(TweenRunner::Main().Fade(emoteImage, 0, DestroySeconds)); }

SpineEmotePresentation::SpineEmotePresentation(std::string name)
    : EmotePresentation(std::move(name)), emoteSpine(Add<Platform::Ui::SkeletonGraphic>("emoteSpine"))
{
    // Time stands still until OnReachDestination sets the scale to 1, so the animation chosen in
    // Setup does not play during the flight.
    emoteSpine.timeScale = 0;
}

void SpineEmotePresentation::Setup(const Logic::SpineEmotePresentationConfig& config)
{
    emoteSpine.skeletonName = config.skeletonDataAsset;
    emoteSpine.ClearTracks();
    _hitAnimationName = config.hitAnimationName;
    // Played once on track 0, without looping, after the old tracks are cleared and the new
    // skeleton is named.
    emoteSpine.SetAnimation(0, _hitAnimationName, false);
}

void SpineEmotePresentation::PlayDestroyAnimation()
{
    auto& spine = emoteSpine;
    // The skeleton's alpha is animated through a getter and setter pair, ending at 0 after
    // DestroySeconds.
    auto fade = TweenRunner::Main().To<float>([&spine] { return spine.color.a; }, [&spine](float a) { spine.color.a = a; },
                                              0.f, DestroySeconds);
    DestroyAfterFade(fade);
}

void EmoteMotionPresenter::Setup(PlayerInfoPresenterController* seatTable,
                                 std::shared_ptr<const Logic::EmotePresentationConfigRepository> repository)
{
    _playerInfoPresenterController = seatTable;
    emotePresentationConfigRepository = std::move(repository);
}

Platform::Ui::Vector2 EmoteMotionPresenter::GetPlayerPosition(int playerId) const
{
    const auto* seat = _playerInfoPresenterController ? _playerInfoPresenterController->GetSeatById(playerId) : nullptr;
    return seat ? seat->Rect().anchoredPosition : Platform::Ui::Vector2{0, 0};
}

void EmoteMotionPresenter::ChangeEmoteIcon(int playerId, const std::string& emoteName)
{
    // The seat is looked up again by id at landing, because the player may have left during the
    // flight; then nothing happens.
    if (auto* seat = _playerInfoPresenterController ? _playerInfoPresenterController->GetSeatById(playerId) : nullptr)
        seat->SetEmoteIcon(emoteName);
}

EmotePresentation* EmoteMotionPresenter::MakeView(const Logic::EmotePresentationConfig& config)
{
    // The running number gives views in flight at the same time different names.
    const std::string name = "Emote_" + std::to_string(flights_++);
    if (const auto* sprite = dynamic_cast<const Logic::SpriteEmotePresentationConfig*>(&config)) {
        auto& view = Add<SpriteEmotePresentation>(name);
        view.emoteImage.spriteId = sprite->emoteSprite;
        return &view;
    }
    if (const auto* spine = dynamic_cast<const Logic::SpineEmotePresentationConfig*>(&config)) {
        auto& view = Add<SpineEmotePresentation>(name);
        view.Setup(*spine);
        return &view;
    }
    return nullptr;
}

bool EmoteMotionPresenter::SendEmote(int senderId, int receiverId, const std::string& emoteName)
{
    // Seats and config are checked before a view is made, so these early failures leave no child
    // behind.
    if (!_playerInfoPresenterController || !_playerInfoPresenterController->GetSeatById(senderId) ||
        !_playerInfoPresenterController->GetSeatById(receiverId))
        return false;
    auto config = emotePresentationConfigRepository ? emotePresentationConfigRepository->FindEmotePresentationConfig(emoteName)
                                                    : nullptr;
    if (!config) return false;
    EmotePresentation* view = MakeView(*config);
    if (!view) return false;
    view->Rect().anchoredPosition = GetPlayerPosition(senderId);
    view->Rect().localEulerAngles = {0, 0, 0};
    const double duration = config->MovingDurationInSeconds();
    auto& runner = TweenRunner::Main();
    // The target is read once here, so a seat that moves during the flight is not followed.
    auto flight = runner.Move(*view, GetPlayerPosition(receiverId), duration);
    flight->SetEase(Ease::OutCubic);
    if (config->HasZAxisAnimation()) {
        // Each half takes half the flight, so the view is back at normal size on landing. For a 2
        // second flight it grows to 1.25 in the first second and shrinks to 1 in the next.
        auto grow = runner.Scale(*view, {ZAxisScale, ZAxisScale, ZAxisScale}, duration / 2);
        grow->SetEase(Ease::OutQuad);
        auto shrink = runner.Scale(*view, {1, 1, 1}, duration / 2);
        shrink->SetEase(Ease::InQuad);
        runner.NewSequence()->Append(grow).Append(shrink);
    }
    // A full turn, not the shortest path to the same angle.
    if (config->HasRotationAnimation()) runner.Rotate(*view, {0, 0, 360}, duration)->SetEase(Ease::Linear);
    std::weak_ptr<void> alive = view->LifeToken();
    flight->OnComplete([this, view, alive, config, receiverId] {
        // The view is a child of this presenter, so a live token also means that this can still be
        // used.
        if (alive.expired()) return;
        view->OnReachDestination();
        if (config->HasHitSound()) view->PlayHitSfx(Platform::Ui::AudioClip::Create(config->HitSfx(), config->hitSfxLength));
        // The fade waits for the configured stay, while the seat's icon changes at once on
        // landing. The token is tested again because the view may be destroyed during the stay.
        TweenRunner::Main().DelayedCall(
            config->RemainOnPlayerDurationInSeconds(),
            [view, alive] {
                if (!alive.expired()) view->PlayDestroyAnimation();
            },
            true);
        ChangeEmoteIcon(receiverId, config->EmoteName());
    });
    return true;
}

}  // namespace BoardGame::Kovra::Screen
