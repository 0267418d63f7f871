/*
 * Declares the names the match screen uses and the lookups that choose among them. The macro list
 * is the single source of the fields: the class expands it into string members with defaults, and
 * Read expands it again into JSON reads. An entry added to the list is therefore declared and
 * loaded without further code, while a lookup has to be extended by hand. The enums are the keys
 * of those lookups.
 */
#pragma once
// Screen asset: fixed sprites, effects and animation names of the match screen. Fields
// only; the screen resolves the names to pictures and clips.
#include <string>
#include <utility>

#include "match/rules/AssetReader.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {

// X(field, default), in field order. A field missing from the asset keeps its default.
#define PARDAVEL_IN_GAME_STATIC_FIELDS(X) \
    X(playerIdBack, "") \
    X(playerAvatarBack, "") \
    X(playerKovraIdBack, "") \
    X(playerRadicalIdBack, "") \
    X(playerNameBack, "") \
    X(playerRoleBack, "") \
    X(speaker, "") \
    X(emojiBack, "") \
    X(emojiBackFlip, "") \
    X(challengeBack, "") \
    X(challengeBackFlip, "") \
    X(nextIcon, "") \
    X(voteBack, "") \
    X(myEmoteBack, "") \
    X(drLecterHat, "") \
    X(publicRoleCity, "") \
    X(publicRoleKovra, "") \
    X(numBoxSuggestPointBack, "") \
    X(disconnect, "") \
    X(finalVoteBack, "") \
    X(report, "") \
    X(emoteGiftIcon, "") \
    X(zulmekFrame, "") \
    X(fascistFrame, "") \
    X(greenPath, "") \
    X(redCarpet, "") \
    X(finalShot, "") \
    X(shotTarget, "Target") \
    X(heal, "Heal") \
    X(inquirySelector, "Detective") \
    X(silence, "Silence") \
    X(applyLastMove, "Target") \
    X(defaultSelector, "Target") \
    X(greenPlayerGlow, "") \
    X(yellowPlayerGlow, "") \
    X(whitePlayerGlow, "") \
    X(clocheFinishEffect, "") \
    X(hud, "") \
    X(footer, "") \
    X(myTurnFooter, "") \
    X(day, "") \
    X(night, "") \
    X(timer, "") \
    X(timerGlow, "") \
    X(micOn, "") \
    X(micOff, "") \
    X(ownVoteBack, "") \
    X(green, "") \
    X(red, "") \
    X(yellow, "") \
    X(challengeSpine, "Challange") \
    X(likeSpine, "like") \
    X(dislikeSpine, "dislike") \
    X(handshakeSpine, "Hand-shake") \
    X(pointSpine, "Point") \
    X(voteSpine, "ra'ay") \
    X(velmoradAskSpine, "Ask") \
    X(velmoradLikeSpine, "Like") \
    X(velmoradDislikeSpine, "Unlike") \
    X(velmoradNormalSpine, "Normal") \
    X(bloodDownSpine, "Blood_Down") \
    X(bloodLeftSpine, "Blood_Left") \
    X(bloodRightSpine, "Blood_Right") \
    X(bloodUpSpine, "Blood_Up") \
    X(showCardSpine, "Ro") \
    X(afterShowCardSpine, "Ro2") \
    X(showCardBackSpine, "in_stop") \
    X(hangingRope, "") \
    X(winFrame, "") \
    X(loseFrame, "") \
    X(winText, "") \
    X(loseText, "")

// With the list's defaults, Heal gives "Heal", while Default, ShotTarget and LastMove all give
// "Target". None, unlike Default, gives an empty string.
enum class SelectorType : int { Default = 0, Heal = 1, ShotTarget = 2, Inquiry = 3, Silence = 4, LastMove = 5, None = 6 };
// Default and White share whitePlayerGlow, as does a value outside the enum.
enum class PlayerGlowType : int { Default = 0, White = 1, Green = 2, Yellow = 3, Orange = 4 };
enum class ButtonColor : int { Green = 0, Red = 1, Yellow = 2, None = 3 };
// Chooses the blood animation in GetBloodSpine; None gives an empty name.
enum class SeatSide : int { Left = 0, Right = 1, Up = 2, Down = 3, None = 4 };

class InGameStaticConfigs {
public:
// Turns X(heal, "Heal") into the member std::string heal = "Heal". The macro is undefined right
// after use, so the name stays free for other headers.
#define PARDAVEL_TEXT_FIELD(field, value) std::string field = value;
    PARDAVEL_IN_GAME_STATIC_FIELDS(PARDAVEL_TEXT_FIELD)
#undef PARDAVEL_TEXT_FIELD

    // drLecterHat for Dr Lecter, zulmekFrame for the secret leader, fascistFrame otherwise.
    const std::string& GetKovraHat(RoleList role) const;
    const std::string& GetPublicRole(bool isKovra) const;
    // Empty for a type without a selector.
    std::string GetSelectorSprite(SelectorType type) const;
    // The reference points into this object: it must not outlive it, and a later successful Read
    // changes the text behind it.
    const std::string& GetPlayerGlow(PlayerGlowType type) const;
    std::string GetButton(ButtonColor type) const;
    // Frame name first, text name second, both from the win set or both from the lose set.
    std::pair<std::string, std::string> GetFinalResult(bool isWin) const;
    std::string GetBloodSpine(SeatSide side) const;
    const std::string& GetHangingRopeSpine() const { return hangingRope; }

    // Replaces all fields or, on false, none. A field missing from the asset goes back to its list
    // default and does not keep the value of an earlier Read.
    bool Read(const Foundation::Json& j, AssetReader& reader);
};

}  // namespace BoardGame::Logic
