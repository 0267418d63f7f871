/*
 * Works out playback from clock readings, with no update step: Play stores a start time, and Time
 * and IsPlaying compare it with the current time and the clip's length. The main clip has one slot
 * that Play replaces, while one-shots overlap in a list of their own.
 */
#include "platform/ui/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace Platform::Ui {

double AudioSource::Now() const { return Loop::Main().UnscaledTime(); }

void AudioSource::SetVolume(float volume) {
    // NaN would pass through clamp unchanged, as its comparisons are all false.
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::EffectiveVolume(float scale) const {
    if (mute) return 0;
    if (std::isnan(scale)) scale = 0;
    // The product is clamped again because a scale may exceed 1: volume 0.5 with scale 3 gives 1,
    // not 1.5.
    return std::clamp(volume_ * std::max(scale, 0.0f), 0.0f, 1.0f);
}

void AudioSource::Record(AudioAction action, const AudioClip* c, float volume) {
    records_.push_back({action, c ? c->Name() : std::string(), volume, loop, Now()});
}

void AudioSource::Play() {
    Record(AudioAction::Play, clip.get(), EffectiveVolume());
    if (!clip) {
        Debug::LogWarning("AudioSource " + name_ + ": Play without a clip");
        playing_.reset();
        return;
    }
    playing_ = clip;
    // Clip and loop flag are copied at the start, so changing the public fields later does not
    // affect what is already playing.
    playingLoop_ = loop;
    paused_ = false;
    startedAt_ = Now();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("AudioSource " + name_ + ": PlayOneShot without a clip");
        return;
    }
    Record(AudioAction::PlayOneShot, oneShot.get(), EffectiveVolume(volumeScale));
    double now = Now();
    // Finished one-shots are dropped here, so the list does not grow with every sound played.
    std::erase_if(oneShots_, [now](const auto& s) { return now - s.second >= s.first->Length(); });
    oneShots_.emplace_back(std::move(oneShot), now);
}

void AudioSource::Stop() {
    Record(AudioAction::Stop, playing_ ? playing_.get() : clip.get(), EffectiveVolume());
    playing_.reset();
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    // A second Pause stops here, which keeps the first pausedAt_.
    if (!IsPlaying()) return;
    Record(AudioAction::Pause, playing_.get(), EffectiveVolume());
    paused_ = true;
    pausedAt_ = Now();
}

void AudioSource::UnPause() {
    if (!paused_ || !playing_) return;
    Record(AudioAction::UnPause, playing_.get(), EffectiveVolume());
    // The pause does not count as played time.
    startedAt_ += Now() - pausedAt_;
    paused_ = false;
}

double AudioSource::Time() const {
    if (!playing_) return 0;
    double at = (paused_ ? pausedAt_ : Now()) - startedAt_;
    double length = playing_->Length();
    // A loop of length 2 started 5 seconds ago is at 1. Length 0 is kept away from fmod, which
    // would give NaN.
    if (playingLoop_) return length > 0 ? std::fmod(at, length) : 0;
    return at < length ? at : 0;
}

bool AudioSource::IsPlaying() const {
    if (paused_) return false;
    double now = Now();
    for (const auto& [shot, at] : oneShots_)
        if (now - at < shot->Length()) return true;
    if (!playing_) return false;
    if (playingLoop_) return playing_->Length() > 0;
    return now - startedAt_ < playing_->Length();
}

}  // namespace Platform::Ui
