#pragma once
// Plays clips, headless: it records every play, one-shot and stop with the clip, volume and
// loop flag, and knows from the clip's length (on the main loop's unscaled clock) whether
// a clip is still playing.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AudioClip.h"

namespace Platform::Ui {

enum class AudioAction { Play, PlayOneShot, Stop, Pause, UnPause };

struct AudioRecord {
    AudioAction action;
    std::string clip;  // "" when there was no clip
    float volume;      // the effective volume (source volume times one-shot scale; 0 when muted)
    bool loop;
    double time;       // unscaled seconds on the main loop
};

class AudioSource {
public:
    explicit AudioSource(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool mute = false;

    float Volume() const { return volume_; }
    // Clamped to [0, 1]; NaN is refused.
    void SetVolume(float volume);

    // Starts the clip from the beginning; without a clip it records the attempt and warns.
    void Play();
    // Plays a clip over whatever plays, once, at volume * volumeScale.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();

    // A looping clip plays until stopped; otherwise until its length has passed.
    bool IsPlaying() const;
    // Seconds into the current clip (wrapping for a loop), 0 when not playing.
    double Time() const;
    // The length of the assigned clip, 0 without one.
    double ClipLength() const { return clip ? clip->Length() : 0; }

    const std::vector<AudioRecord>& Records() const { return records_; }
    void ClearRecords() { records_.clear(); }

private:
    double Now() const;
    void Record(AudioAction action, const AudioClip* c, float volume);
    float EffectiveVolume(float scale = 1) const;

    std::string name_;
    float volume_ = 1;
    std::vector<AudioRecord> records_;
    std::shared_ptr<const AudioClip> playing_;
    bool playingLoop_ = false;
    bool paused_ = false;
    double startedAt_ = 0;
    double pausedAt_ = 0;
    std::vector<std::pair<std::shared_ptr<const AudioClip>, double>> oneShots_;
};

}  // namespace Platform::Ui
