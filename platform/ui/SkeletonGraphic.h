#pragma once
// Stand-in for a skeletal animation widget: it names its skeleton, plays named animations on
// track 0 (looping or once) and records each play as an animator does. An animation's length
// comes from a table the art assets fill (1 s when unknown). Texture slots override the
// skeleton's art.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Material.h"
#include "platform/ui/Widget.h"

namespace Platform::Ui {

class SkeletonGraphic : public Widget {
public:
    explicit SkeletonGraphic(std::string name, std::string skeleton = {})
        : Widget(std::move(name)), skeletonName(std::move(skeleton)) {}

    struct Play {
        std::string animation;
        bool loop = false;
        double length = 0;
        double startedAt = 0;  // scaled loop time
        friend bool operator==(const Play&, const Play&) = default;
    };

    std::string skeletonName;
    Color color = Color::White();
    Material material;
    // How fast the animations run (0 holds the pose); recorded, not applied to lengths.
    float timeScale = 1;

    // Plays the animation on the track and returns its length; only track 0 exists (other
    // tracks log a warning and play nothing, giving 0).
    double SetAnimation(int track, std::string_view animation, bool loop);
    void ClearTracks();

    // The animation on track 0 ("" when none); a played-once animation stays current after
    // its end, as the runtime holds its last pose.
    const std::string& CurrentAnimation() const { return current_.animation; }
    bool IsLooping() const { return current_.loop; }
    // Whether a played-once animation has run its length (a looping one never ends).
    bool IsComplete() const;

    const std::vector<Play>& Plays() const { return plays_; }
    // The animation names of every play, in order.
    std::vector<std::string> Played() const;
    void ClearRecord() { plays_.clear(); }

    // The shared length table: seconds by animation name.
    static void SetAnimationLength(std::string animation, double seconds);
    static double AnimationLength(std::string_view animation);
    static void ClearAnimationLengths();
    static constexpr double DefaultLength = 1.0;

private:
    Play current_;
    std::vector<Play> plays_;
};

}  // namespace Platform::Ui
