/*
 * Plays sound effects and one music track, choosing a random clip from those stored for a sound
 * type. InstantiateTemplate fills the clips from JSON and registers the manager, which Find then
 * returns. Effects run on a pool of sources that grows on demand, while music has a single source.
 * Delayed starts and stops run with the manager as their owner, so its destructor can stop them.
 * masterScale_ scales both kinds, but a change reaches only the music at once; effects take it up
 * at their next PlaySound.
 */
#include "ui/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/GlobalActionRunner.h"
#include "foundation/JsonNode.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/io/PreferenceStore.h"

// The cases come from the same macro list as SoundTypeFromName, so the two directions cannot drift
// apart. A value outside the list falls through to "Unknown".
std::string_view SoundTypeName(SoundType type) {
    switch (type) {
#define PV_SOUND_CASE(name, value) \
    case SoundType::name: return #name;
        PV_SOUND_TYPES(PV_SOUND_CASE)
#undef PV_SOUND_CASE
    }
    return "Unknown";
}

namespace {
// Needs the finite check because std::clamp would pass NaN through. Infinity becomes 0 too, not 1.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

AudioManager::AudioManager() = default;

// Pending delayed actions capture this and must not outlive the manager.
AudioManager::~AudioManager() { Platform::StopAllRoutines(this); }

std::shared_ptr<AudioManager> AudioManager::Find() { return Foundation::ServiceLocator::TryFind<AudioManager>(); }

std::optional<SoundType> AudioManager::SoundTypeFromName(std::string_view name) {
#define PV_SOUND_FROM_NAME(n, value) \
    if (name == #n) return SoundType::n;
    PV_SOUND_TYPES(PV_SOUND_FROM_NAME)
#undef PV_SOUND_FROM_NAME
    return std::nullopt;
}

std::shared_ptr<AudioManager> AudioManager::InstantiateTemplate(const std::string& catalogueJson) {
    auto manager = std::make_shared<AudioManager>();
    Foundation::JsonNode catalogue = Foundation::JsonNode::ParseJsonString(catalogueJson);
    if (!catalogue.IsObject()) {
        Platform::Debug::LogError("[AudioManager]: the clip catalogue is not a JSON object; no clips");
    } else {
        const auto& names = catalogue.Keys();
        for (size_t i = 0; i < names.size(); ++i) {
            auto type = SoundTypeFromName(names[i]);
            // Relies on the index following the same order as Keys().
            const Foundation::JsonNode& list = catalogue[i];
            if (!type || !list.IsArray()) {
                Platform::Debug::LogWarning("[AudioManager]: catalogue entry skipped: " + names[i]);
                continue;
            }
            std::vector<std::shared_ptr<const Platform::Ui::AudioClip>> clips;
            for (const auto& clip : list) {
                std::string clipName = clip.IsObject() ? clip.GetString("name") : "";
                if (clipName.empty()) {
                    Platform::Debug::LogWarning("[AudioManager]: a clip of " + names[i] + " has no name; skipped");
                    continue;
                }
                clips.push_back(Platform::Ui::AudioClip::Create(clipName, clip.GetFloat("length")));
            }
            // A list whose clips were all skipped is stored empty, which the play methods treat
            // like a missing type.
            manager->SetClips(*type, std::move(clips));
        }
    }
    // Done even after a bad catalogue, so Find still yields a manager, just one without clips.
    Foundation::ServiceLocator::Register(manager);
    return manager;
}

void AudioManager::SetClips(SoundType type, std::vector<std::shared_ptr<const Platform::Ui::AudioClip>> clips) {
    // Nulls must go, because PlaySound dereferences the clip it picks.
    clips.erase(std::remove(clips.begin(), clips.end(), nullptr), clips.end());
    clips_[type] = std::move(clips);
}

float AudioManager::EffectsVolume() { return Clamp01(Platform::Preferences().GetFloat(EffectsVolumeKey, 1.0f)); }

void AudioManager::SetEffectsVolume(float volume) { Platform::Preferences().SetFloat(EffectsVolumeKey, Clamp01(volume)); }

Platform::Ui::AudioSource& AudioManager::FreeEffectSource() {
    for (auto& s : effects_)
        if (!s->IsPlaying()) return *s;
    // Reached only when every source is busy. Holding each source by pointer keeps its address
    // fixed while the vector grows, which the delayed stop in PlaySound depends on.
    effects_.push_back(std::make_unique<Platform::Ui::AudioSource>("Effect" + std::to_string(effects_.size())));
    return *effects_.back();
}

// Returns the full length of the chosen clip, with neither startDelay nor stopAfter counted in, or
// 0 when there is no clip.
float AudioManager::PlaySound(SoundType soundType, float volume, float startDelay, float stopAfter, bool hasPitch,
                              float pitchMin, float pitchMax) {
    Platform::Debug::Log("playing : " + std::string(SoundTypeName(soundType)));
    auto it = clips_.find(soundType);
    if (it == clips_.end() || it->second.empty()) {
        // insert reports true only the first time, so each type is warned about once; PlayMusic
        // shares the set.
        if (missingReported_.insert(soundType).second)
            Platform::Debug::LogWarning("[AudioManager]: no clip for " + std::string(SoundTypeName(soundType)));
        return 0;
    }
    const auto& list = it->second;
    auto clip = list[size_t(Platform::Random::Shared().Range(0, int(list.size())))];
    // The three factors multiply: volume 0.8, a saved setting of 0.5 and a master scale of 0.5
    // give 0.2.
    float effective = Clamp01(volume * EffectsVolume() * masterScale_);
    if (hasPitch) {
        float lo = std::min(pitchMin, pitchMax), hi = std::max(pitchMin, pitchMax);
        lastPitch_ = lo + float(Platform::Random::Shared().Value()) * (hi - lo);
    } else {
        lastPitch_ = 1;
    }
    // Clip and volume are fixed at the call, but the source is picked when the sound really
    // starts, as a source free now may be busy after the delay.
    auto play = [this, clip, effective, stopAfter] {
        Platform::Ui::AudioSource& source = FreeEffectSource();
        source.clip = clip;
        source.loop = false;
        source.SetVolume(effective);
        source.Play();
        if (stopAfter > 0) {
            Platform::Ui::AudioSource* s = &source;
            Foundation::RunAfterDelayFor(this, stopAfter, [s, clip] {
                // By now the source may have been handed to another sound, so it is stopped only
                // if it still holds this clip.
                if (s->clip == clip && s->IsPlaying()) s->Stop();
            });
        }
    };
    if (startDelay > 0)
        Foundation::RunAfterDelayFor(this, startDelay, play);
    else
        play();
    return float(clip->Length());
}

void AudioManager::PlayMusic(SoundType soundType, float volume, bool loop) {
    auto it = clips_.find(soundType);
    if (it == clips_.end() || it->second.empty()) {
        if (missingReported_.insert(soundType).second)
            Platform::Debug::LogWarning("[AudioManager]: no music clip for " + std::string(SoundTypeName(soundType)));
        return;
    }
    const auto& list = it->second;
    music_.clip = list[size_t(Platform::Random::Shared().Range(0, int(list.size())))];
    music_.loop = loop;
    // Kept without the master scale so that AdjustSoundVolume can recompute the source volume from
    // it without the scaling adding up.
    musicVolume_ = Clamp01(volume);
    music_.SetVolume(Clamp01(musicVolume_ * masterScale_));
    music_.Play();
    musicType_ = soundType;
}

void AudioManager::StopMusic(float timeStop) {
    if (timeStop <= 0) {
        music_.Stop();
        musicType_.reset();
        return;
    }
    // Remembered so that the delayed stop can tell whether the music was replaced in the meantime.
    auto clip = music_.clip;
    Foundation::RunAfterDelayFor(this, timeStop, [this, clip] {
        if (music_.clip != clip) return;  // another music started meanwhile
        music_.Stop();
        musicType_.reset();
    });
}

std::pair<bool, SoundType> AudioManager::IfThereIsAMusicPlaying() const {
    // musicType_ stays set when an unlooped track runs out by itself, so the source has to be
    // asked as well.
    if (musicType_ && music_.IsPlaying()) return {true, *musicType_};
    return {false, SoundType::Default};
}

void AudioManager::AdjustSoundVolume(float percent) {
    // A non-finite value keeps the current scale. Others are limited to 0 to 100, so 25 gives 0.25
    // and 150 gives 1.
    if (!std::isfinite(percent)) return;
    masterScale_ = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    music_.SetVolume(Clamp01(musicVolume_ * masterScale_));
}
