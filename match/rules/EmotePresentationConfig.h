#pragma once
// How each emote looks when thrown: a picture or a skeletal animation, its flight, how long it
// stays on the receiver's seat and its hit sound. One config per emote, found by item name.
#include <memory>
#include <string>
#include <vector>

namespace BoardGame::Logic {

class EmotePresentationConfig {
public:
    virtual ~EmotePresentationConfig() = default;
    std::string emoteName;  // the match item's name
    std::string emoteIcon;  // sprite shown on the receiver's seat option
    float movingDurationInSeconds = 1;
    float remainOnPlayerDurationInSeconds = 1;
    bool hasRotationAnimation = false;
    bool hasZAxisAnimation = false;
    bool hasHitSound = false;
    std::string hitSfx;  // audio clip name
    float hitSfxLength = 1;  // seconds

    const std::string& EmoteName() const { return emoteName; }
    const std::string& EmoteIcon() const { return emoteIcon; }
    float MovingDurationInSeconds() const { return movingDurationInSeconds; }
    float RemainOnPlayerDurationInSeconds() const { return remainOnPlayerDurationInSeconds; }
    bool HasRotationAnimation() const { return hasRotationAnimation; }
    bool HasZAxisAnimation() const { return hasZAxisAnimation; }
    bool HasHitSound() const { return hasHitSound; }
    const std::string& HitSfx() const { return hitSfx; }
};

class SpriteEmotePresentationConfig : public EmotePresentationConfig {
public:
    std::string emoteSprite;
};

class SpineEmotePresentationConfig : public EmotePresentationConfig {
public:
    std::string skeletonDataAsset;
    bool hasHitAnimation = false;
    std::string hitAnimationName;
    bool hasThrowingAnimation = false;
    std::string throwingAnimationName;
    bool hasPreAnimation = false;
    std::string PreAnimationName;
};

class EmotePresentationConfigRepository {
public:
    std::vector<std::shared_ptr<const EmotePresentationConfig>> emotePresentationConfigs;
    // The first config whose name equals emoteName in lower case; null when none.
    std::shared_ptr<const EmotePresentationConfig> FindEmotePresentationConfig(const std::string& emoteName) const;
};

}  // namespace BoardGame::Logic
