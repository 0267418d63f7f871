/*
 * Keeps the current play and a growing record of plays, and judges completion by comparing the
 * main loop's time with the play's start. Nothing advances per frame. The length table is shared
 * by all instances.
 */
#include "platform/ui/SkeletonGraphic.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace Platform::Ui {

namespace {

// The transparent comparator lets AnimationLength search with a string_view without building a
// string.
std::map<std::string, double, std::less<>>& Lengths() {
    static std::map<std::string, double, std::less<>> lengths;
    return lengths;
}

}  // namespace

double SkeletonGraphic::SetAnimation(int track, std::string_view animation, bool loop) {
    if (track != 0) {
        Debug::LogWarning("SkeletonGraphic " + Name() + ": only track 0 plays, not " + std::to_string(track));
        return 0;
    }
    // The length is copied in here, so later changes to the table do not affect a play already
    // started.
    current_ = {std::string(animation), loop, AnimationLength(animation), Loop::Main().Time()};
    plays_.push_back(current_);
    return current_.length;
}

// Empties the current play but leaves the record in place.
void SkeletonGraphic::ClearTracks() { current_ = {}; }

bool SkeletonGraphic::IsComplete() const {
    if (current_.animation.empty()) return true;
    if (current_.loop) return false;
    // A play of 1.5 s started at 2.0 is complete from 3.5 on.
    return Loop::Main().Time() - current_.startedAt >= current_.length;
}

std::vector<std::string> SkeletonGraphic::Played() const {
    std::vector<std::string> names;
    names.reserve(plays_.size());
    for (const Play& p : plays_) names.push_back(p.animation);
    return names;
}

void SkeletonGraphic::SetAnimationLength(std::string animation, double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Debug::LogError("SkeletonGraphic: refused length " + std::to_string(seconds) + " for " + animation);
        return;
    }
    Lengths()[std::move(animation)] = seconds;
}

double SkeletonGraphic::AnimationLength(std::string_view animation) {
    auto it = Lengths().find(animation);
    return it == Lengths().end() ? DefaultLength : it->second;
}

void SkeletonGraphic::ClearAnimationLengths() { Lengths().clear(); }

}  // namespace Platform::Ui
