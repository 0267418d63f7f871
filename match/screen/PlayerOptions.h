/*
 * Declares three layers: a data record describing one player, contents that hold the pictures,
 * texts, buttons and animations, and options that decide which slot a content sits in.
 * ContentOption creates its content and registers it as presenter, so the base Setup can drive
 * different contents through one virtual call. Its typed content pointer then gives access to what
 * a particular content can do beyond that. PlayerVoteOption and PlayerVoiceChatOption hold no
 * content and manage their widgets directly.
 */
#pragma once
// The small widgets around a seat: each option has a left and a right slot and one content,
// placed in the slot facing away from the table's centre. The seat builds one option data
// record and gives it to every option.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "foundation/AssetManager.h"
#include "foundation/StickerItemPresenter.h"
#include "match/rules/InGameStaticConfigs.h"
#include "match/rules/PolicyCardGameData.h"
#include "match/rules/VoiceChatPresenter.h"
#include "match/screen/BasePresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Tween.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace BoardGame::Kovra::Screen {

// The values follow a pattern: right adds 1 and lower adds 2, so LowerRight is 3.
enum class BoardRelatedPosition : int { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };

// Names of the art the options use. ChallengeBackFlip is the version for the right slot, and
// VoteSpine is passed on as an animation name, unlike the sprite ids beside it.
struct PlayerOptionSpritesData {
    std::string PlayerIdBack, PlayerNameBack, NextIcon, VoteBack, VoteSpine, FinalVoteBack,
        NumBoxSuggestPointBack, ChallengeBackFlip, ChallengeBack, EmojiBackFlip, EmojiBack, Report, EmoteGiftIcon;
};

// Input for Setup. Contents read it only during that call, so a changed record has no effect until
// Setup runs again.
struct PlayerOptionDataHolder {
    using Report = std::function<void()>;
    PlayerOptionDataHolder() = default;
    // The one playerId argument fills both id fields, so they start out equal. canMuteSpeaker has
    // no parameter and stays false unless set afterwards. Within the initialisers' parentheses a
    // name means the parameter, so the moves take from the arguments.
    PlayerOptionDataHolder(int playerId, std::string playerName, PlayerOptionSpritesData sprites,
                           BoardRelatedPosition boardRelatedPosition, bool isThisMe, bool isPlayerInRight,
                           std::function<bool(bool)> shouldFlip, std::function<void(int)> acceptChallenge,
                           const Logic::InGameStaticConfigs* configs, Report onReport,
                           std::function<void(const std::string&)> sendEmote, bool isGameplay)
        : playerId(playerId), playerPresenerId(playerId), playerName(std::move(playerName)),
          PlayerOptionSpritesData(std::move(sprites)), isThisMe(isThisMe), isPlayerInRight(isPlayerInRight),
          isOptionInRight(std::move(shouldFlip)), acceptChallenge(std::move(acceptChallenge)), configs(configs),
          onReport(std::move(onReport)), sendEmote(std::move(sendEmote)), isGameplay(isGameplay),
          boardRelatedPosition(boardRelatedPosition) {}

    int playerId = 0;          // user id + 1
    int playerPresenerId = 0;  // user id + 1, the number shown
    std::string playerName;
    // The member has the same name as its type, so the struct keyword is needed to name the type
    // here.
    struct PlayerOptionSpritesData PlayerOptionSpritesData;
    bool isThisMe = false;
    bool isPlayerInRight = false;
    // Takes a content's opposite flag and returns true for the right slot. It may be empty; the
    // code that uses it checks first and falls back to left.
    std::function<bool(bool)> isOptionInRight;
    // Called with the user id, one less than the number on the seat.
    std::function<void(int)> acceptChallenge;
    // A borrowed pointer, null by default; the record doesn't own the configs.
    const Logic::InGameStaticConfigs* configs = nullptr;
    Report onReport;
    std::function<void(const std::string&)> sendEmote;
    bool canMuteSpeaker = false;
    bool isGameplay = false;
    BoardRelatedPosition boardRelatedPosition = BoardRelatedPosition::UpperRight;
};

// ---- contents ----------------------------------------------------------------------------------

class BasePlayerOptionContent : public Platform::Ui::Widget, public BasePresenter {
public:
    explicit BasePlayerOptionContent(std::string name, bool opposite = false)
        : Widget(std::move(name)), isOpposite(opposite) {}
    // Virtual because a content may answer for the part that really moves, as PlayerNameIdContent
    // does.
    virtual bool IsOpposite() const { return isOpposite; }
    // Does nothing by default, which suits contents filled through their own methods, such as
    // PlayerImageContent and PlayerSpineContent.
    virtual void Setup(const PlayerOptionDataHolder&) {}
    // The value options pass to isOptionInRight. A change affects placement only at the next
    // Setup.
    bool isOpposite;
};

// A single picture. It ignores the data record, so its sprite has to be given through SetImage.
class PlayerImageContent : public BasePlayerOptionContent {
public:
    explicit PlayerImageContent(std::string name, bool opposite = false);
    Platform::Ui::Image& image;
    void SetImage(std::string sprite) { image.spriteId = std::move(sprite); }
};

class PlayerImageTextContent : public BasePlayerOptionContent {
public:
    explicit PlayerImageTextContent(std::string name, bool opposite = false);
    Platform::Ui::Image& image;
    Platform::Ui::Text& text;
    // Declaring this overload hides the base version that takes the data record; the using
    // declaration below keeps both callable on this type.
    void Setup(const std::string& sprite) { image.spriteId = sprite; }
    using BasePlayerOptionContent::Setup;
    void SetNumber(bool state, int n);
};

class PlayerNameIdContent : public BasePlayerOptionContent {
public:
    explicit PlayerNameIdContent(std::string name);
    Platform::Ui::Image& nameBack;
    Platform::Ui::Text& nameText;
    // A content nested inside another: PlayerNameIdOption moves this part into a slot while the
    // name stays behind.
    PlayerImageContent& idBack;
    Platform::Ui::Text& id;
    Platform::Ui::Image& idOverlayShadow;
    // Answers with idBack's flag because idBack is the part that gets placed.
    bool IsOpposite() const override { return idBack.IsOpposite(); }
    void Setup(const PlayerOptionDataHolder& data) override;
    // Replaces the sprite of the number back only; the number itself stays. A later Setup puts the
    // record's sprite back.
    void ShowAsKovra(std::string sprite) { idBack.SetImage(std::move(sprite)); }
    void SetIdColor(bool state);
    void SetPlayerNameColor(Platform::Ui::Color color, double seconds);
    void SetIdActive(bool state) { idBack.SetActive(state); }

private:
    // Held so that a new fade can kill the one in progress; empty until the first colour change.
    std::shared_ptr<Platform::Ui::Tween> playerNameColorTween;
};

class PlayerRoleContent : public BasePlayerOptionContent {
public:
    explicit PlayerRoleContent(std::string name);
    Platform::Ui::Image& hat;
    Platform::Ui::Image& roleColor;
    Platform::Ui::Text& roleName;
    Platform::Ui::RectOffset roleNameMargins;  // left, top, right, bottom
    void Setup(const PlayerOptionDataHolder& data) override;
    void Setup(std::string image, std::string name, std::string hatSprite);
    void SetHatActive(bool state) { hat.SetActive(state); }
};

class PlayerReportContent : public BasePlayerOptionContent {
public:
    // Also wires the button to OnReport, once for the widget's life; Setup only swaps the handler
    // behind it.
    explicit PlayerReportContent(std::string name);
    Platform::Ui::Image& image;
    Platform::Ui::Button& button;
    void Setup(const PlayerOptionDataHolder& data) override;
    void SetDim(bool state);
    void OnReport();

private:
    PlayerOptionDataHolder::Report onReport;
};

class PlayerSpeakerContent : public BasePlayerOptionContent {
public:
    explicit PlayerSpeakerContent(std::string name);
    Platform::Ui::SkeletonGraphic& spine;
    Platform::Ui::Button& button;
    // The id given to the microphone manager on a press. It comes from the record's playerId, not
    // from the display number.
    int playerId = 0;
    void Setup(const PlayerOptionDataHolder& data) override;
    void SetMuteState(bool isMute);
    void SetInteractable(bool state) { button.interactable = state; }
    // Writes the same flag as SetInteractable, so the last call of either wins. Setup writes it
    // too, so a limit set earlier has to be applied again afterwards.
    void SetCanMute(bool state) { button.interactable = state; }
    bool IsMuted() const { return muted; }

private:
    void OnPress();
    // The mute state last shown; Setup puts it back to false.
    bool muted = false;
};

class PlayerSpineContent : public BasePlayerOptionContent {
public:
    explicit PlayerSpineContent(std::string name, bool opposite = false);
    Platform::Ui::SkeletonGraphic& spine;
    void SetAnimation(const std::string& name, bool loop, bool shown);
};

class PlayerEmojiContent : public BasePlayerOptionContent {
public:
    explicit PlayerEmojiContent(std::string name);
    Platform::Ui::SkeletonGraphic& skeletonGraphic;
    Platform::Ui::Image& emojiBack;
    Platform::Ui::Image& overlay;
    Platform::Ui::Button& button;
    // Sets only the back sprite. The overload below also picks the emote and clears the timer
    // overlay.
    void Setup(const PlayerOptionDataHolder& data) override;
    void Setup(const std::string& emote, const std::string& back);
    // Only "0" (like) and "1" (dislike) play; anything else does nothing, done included.
    void SendEmoji(int react, std::function<void()> done);
    // SendEmoji and StartTimer don't touch this flag, so blocking presses while the overlay drains
    // is up to the caller.
    void SetInteractable(bool state) { button.interactable = state; }
    void StartTimer(float seconds);

private:
    Platform::Routine Countdown(float seconds);
    Platform::Routine ShowThenHide(std::function<void()> done);
};

class PlayerHandshakeContent : public BasePlayerOptionContent {
public:
    explicit PlayerHandshakeContent(std::string name);
    Platform::Ui::SkeletonGraphic& hand;
    Platform::Ui::Image& textBack;
    Platform::Ui::Text& text;
    void Setup(const PlayerOptionDataHolder& data) override;
    void SetId(const std::string& value, bool state);
};

class PlayerChallengeContent : public BasePlayerOptionContent {
public:
    explicit PlayerChallengeContent(std::string name);
    bool isInRight = true;
    Platform::Ui::Image& back;
    Platform::Ui::Button& backButton;
    Platform::Ui::SkeletonGraphic& challenge;
    // Holds the displayed number, which counts from one, not the user id.
    int playerId = 0;
    float challengeZ = 0;  // the animation's depth in front of the seat
    void Setup(const PlayerOptionDataHolder& data) override;
    void ShowChallenge(bool canGive, std::function<void(bool)> dim);
    void SetShown(bool state);
    void OnAcceptChallenge();
    // Replaces the callback taken from the record; running Setup again overwrites it.
    void SetAcceptChallenge(std::function<void(int)> accept) { acceptChallenge = std::move(accept); }

private:
    std::function<void(int)> acceptChallenge;
    // Empty until ShowChallenge supplies it. SetShown before that changes only visibility.
    std::function<void(bool)> setPlayerDim;
};

// Pointers are all this header needs of these types, so declaring them is enough.
class PlayerInfoPresenter;
class InventoryStickerContainer;

// Holds one view for each kind of sticker. Show hides both and then activates the one that fits,
// so two stickers are never on screen together.
class PlayerStickerContent : public BasePlayerOptionContent {
public:
    explicit PlayerStickerContent(std::string name);
    Foundation::StickerSpriteItemPresenter& stickerSprite;
    Foundation::StickerSpineItemPresenter& stickerSpine;
    Platform::Ui::Image& background;
    PlayerInfoPresenter* playerInfoPresenter = nullptr;
    void Setup(const PlayerOptionDataHolder& data) override;
    // False when the container has no sticker of that id (nothing shows).
    bool Show(const std::string& id, std::function<void()> done, PlayerInfoPresenter* seat);
    void SetBackground(std::string sprite) { background.spriteId = std::move(sprite); }
    // Seconds an animated sticker stays up before it is hidden and the callback runs; a still one
    // gets the shorter time below.
    static constexpr double SpineSeconds = 6;
    static constexpr double SpriteSeconds = 2;
};

class PlayerVoteContent : public BasePlayerOptionContent {
public:
    explicit PlayerVoteContent(std::string name);
    Platform::Ui::Image& backImage;
    Platform::Ui::SkeletonGraphic& VoteImage;
    std::string vote;
    bool loopAnim = false;
    void Setup(const PlayerOptionDataHolder& data) override;
    void Setup(std::string back, std::string voteAnimation, bool loop);
    void SetShown(bool state) { SetActive(state); }
};

// ---- options -----------------------------------------------------------------------------------

class BasePlayerOption : public Platform::Ui::Widget {
public:
    // Creates both slots as children, so derived constructors can already use left and right.
    explicit BasePlayerOption(std::string name);
    Platform::Ui::Widget* left = nullptr;
    Platform::Ui::Widget* right = nullptr;
    // What the base Setup fills and places. While it is null that Setup does nothing, so an option
    // without a content has to do its own work.
    BasePlayerOptionContent* presenter = nullptr;
    virtual void Setup(const PlayerOptionDataHolder& data);
    // Moves the content into the right or left slot at (0, 0), unrotated; nothing without both slots.
    void SetupUIObject(Platform::Ui::Widget& content, bool toRight);
};

// Ties an option to one content type. The base constructor runs first, so the right slot exists by
// the time the content is added to it.
template <class Content>
class ContentOption : public BasePlayerOption {
public:
    explicit ContentOption(std::string name) : BasePlayerOption(std::move(name))
    {
        // The right slot is only a starting place; the base Setup moves the content to the slot
        // the record asks for.
        content = &right->Add<Content>("content");
        presenter = content;
    }
    // The same object as presenter under its real type, which makes its extra overloads and
    // members reachable.
    Content* content = nullptr;
};

// The image, image-and-text and animation contents are shared by several options.
using ImageContent = PlayerImageContent;
using ImageTextContent = PlayerImageTextContent;
using SpineContent = PlayerSpineContent;

// Declares an option that differs from ContentOption only in its content type. #Option turns the
// class name into TypeName, which is also the default widget name, so renaming the class renames
// the widget. An option that needs its own Setup is written out by hand, like the two classes that
// follow.
#define PV_PLAYER_OPTION(Option, Content)                                              \
    class Option : public ContentOption<Content> {                                     \
    public:                                                                            \
        static constexpr const char* TypeName = #Option;                               \
        explicit Option(std::string name = TypeName) : ContentOption(std::move(name)) {} \
    };

class PlayerNameIdOption : public ContentOption<PlayerNameIdContent> {
public:
    static constexpr const char* TypeName = "PlayerNameIdOption";
    explicit PlayerNameIdOption(std::string name = TypeName) : ContentOption(std::move(name)) {}
    // Only the number back moves.
    void Setup(const PlayerOptionDataHolder& data) override;
};

class PlayerRoleOption : public ContentOption<PlayerRoleContent> {
public:
    static constexpr const char* TypeName = "PlayerRoleOption";
    explicit PlayerRoleOption(std::string name = TypeName) : ContentOption(std::move(name)) {}
    // Does the usual setup, then lines up both slots when the record isn't for gameplay.
    void Setup(const PlayerOptionDataHolder& data) override;
};

// For the options here that hold ImageContent or SpineContent, Setup comes down to placement,
// because those contents take nothing from the record. Their picture or animation has to be set
// through content.
PV_PLAYER_OPTION(PlayerReportOption, PlayerReportContent)
PV_PLAYER_OPTION(PlayerSpeakerOption, PlayerSpeakerContent)
PV_PLAYER_OPTION(PlayerEmojiOption, PlayerEmojiContent)
PV_PLAYER_OPTION(PlayerNextIconOption, ImageContent)
PV_PLAYER_OPTION(PlayerDefenceOption, SpineContent)
PV_PLAYER_OPTION(PlayerLastmoveOption, ImageContent)
PV_PLAYER_OPTION(PlayerHandshakeSelectedOption, PlayerHandshakeContent)
PV_PLAYER_OPTION(PlayerChallengeOption, PlayerChallengeContent)
PV_PLAYER_OPTION(PlayerChallengeAcceptedOption, ImageContent)
PV_PLAYER_OPTION(PlayerStickerOption, PlayerStickerContent)

class PlayerVoteNumberOption : public ContentOption<ImageTextContent> {
public:
    static constexpr const char* TypeName = "PlayerVoteNumberOption";
    explicit PlayerVoteNumberOption(std::string name = TypeName) : ContentOption(std::move(name)) {}
    // Adds the final-vote back, which the shared content can't choose for itself.
    void Setup(const PlayerOptionDataHolder& data) override;
};

// The election cards: the no card in the left slot, the yes card in the right.
class PlayerVoteOption : public BasePlayerOption {
public:
    static constexpr const char* TypeName = "PlayerVoteOption";
    explicit PlayerVoteOption(std::string name = TypeName);
    // Empty on purpose: each card stays in its own slot, so the record has nothing to place.
    void Setup(const PlayerOptionDataHolder&) override {}
    void ShowElectCard(bool isYes);
    void HideElectCard();
    void ShowAnimationOfElectionCard(Platform::Ui::Widget& card);
    void HideAnimationOfElectionCard(Platform::Ui::Widget& card);
    // Has to agree with ShowElectCard, which grows the right slot for yes.
    Platform::Ui::Widget& YesCard() { return *right; }
    Platform::Ui::Widget& NoCard() { return *left; }

private:
    // Remembers which card was shown, so HideElectCard needs no argument.
    bool lastIsYes = true;
};

// The per-seat speaking-time countdown over the player's speaking-queue record.
class PlayerVoiceChatOption : public Platform::Ui::Widget, public Logic::VoiceChatPresentation, public BasePresenter {
public:
    static constexpr const char* TypeName = "PlayerVoiceChatOption";
    explicit PlayerVoiceChatOption(std::string name = TypeName);
    Platform::Ui::Widget& sliderParent;
    Platform::Ui::Image& slider;
    Platform::Ui::Text& remainingTimeTextMeshPro;
    Platform::Ui::Image& icon;
    // Passed as the slider tween's duration in seconds, so a larger value makes it slower, not
    // faster.
    float fillAmountTweenSpeed = 0.5f;
    // Whole seconds left. The countdown, the text and the slider all work from this one value.
    int timeHolder = 0;

    // The limit is read again at every slider update, so a new config shows from the next update
    // on.
    void Setup(std::shared_ptr<const Logic::VoiceChatTimeConfig> config) { _voiceChatTimeConfig = std::move(config); }
    void UpdateVoiceChatTime();
    void TurnOnVoiceChatPresenter();
    void TurnOffVoiceChatPresenter();
    void StartTimerForPlayer();
    void StopTimerForPlayer();
    // Turns -1 into 0. The countdown needs this because fresh data can set timeHolder to 0 during
    // its one-second wait, before it subtracts.
    static int ValidateAndEditTimeHolderValue(int v) { return v < 0 ? 0 : v; }

protected:
    // Fresh data overwrites timeHolder, so a running countdown carries on from the record's value
    // at its next tick.
    void OnReceivedData() override { UpdateVoiceChatTime(); }

private:
    bool SetRemainingVoiceChatTime();
    void TrySetRemainingVoiceChatTime();
    void SetConversationTimer(float t);
    void SetSliderValue();
    void UpdateFillAmountProgress();
    float MaxTime() const;
    Platform::Routine RetryRoutine();
    Platform::Routine CountdownRoutine();

    std::shared_ptr<const Logic::VoiceChatTimeConfig> _voiceChatTimeConfig;
    // Shared by both methods that move the slider, so each ends the other's tween before starting
    // its own.
    std::shared_ptr<Platform::Ui::Tween> sliderTween;
    // True while a RetryRoutine is polling for the record, so repeated updates don't start a
    // second one.
    bool retrying = false;
};

}  // namespace BoardGame::Kovra::Screen
