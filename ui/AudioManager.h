#pragma once
// Sound effects and music of the meta and match screens, on the platform's audio sources.
// Each SoundType has one or more clips; PlaySound picks one at random (the shared seeded
// generator), plays it after its start delay at volume times the effects volume of the
// settings, and stops it after stopAfter seconds when that is above 0.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "platform/ui/AudioClip.h"
#include "platform/ui/AudioSource.h"
#include "ui/SoundType.h"

class AudioManager : public Foundation::IService {
public:
    // The settings' effects volume in [0, 1] is kept in the preference store under this key.
    static constexpr const char* EffectsVolumeKey = "SoundEffectsVolume";

    AudioManager();
    ~AudioManager() override;

    // The registered manager, or null.
    static std::shared_ptr<AudioManager> Find();
    // The manager's template: a manager with the clips of a catalogue, registered in the
    // service locator. The catalogue is a JSON object of SoundType names, each an array of
    // {"name", "length"} clips; unknown names and malformed entries are logged and skipped.
    static std::shared_ptr<AudioManager> InstantiateTemplate(const std::string& catalogueJson = "{}");
    // The SoundType of an enumerator name, when there is one.
    static std::optional<SoundType> SoundTypeFromName(std::string_view name);

    void SetClips(SoundType type, std::vector<std::shared_ptr<const Platform::Ui::AudioClip>> clips);

    // Returns the picked clip's length in seconds (0 when the type has no clip).
    float PlaySound(SoundType soundType, float volume = 1, float startDelay = 0, float stopAfter = 0,
                    bool hasPitch = false, float pitchMin = 1, float pitchMax = 1);
    void PlayMusic(SoundType soundType, float volume = 1, bool loop = true);
    // Stops the music after timeStop seconds (at once for 0 or less).
    void StopMusic(float timeStop = 0);
    // Whether music plays, and which.
    std::pair<bool, SoundType> IfThereIsAMusicPlaying() const;
    // Scales every source's volume by percent / 100 (clamped to 0..100).
    void AdjustSoundVolume(float percent);

    static float EffectsVolume();
    static void SetEffectsVolume(float volume);

    // For tests and the developer console.
    const std::vector<std::unique_ptr<Platform::Ui::AudioSource>>& EffectSources() const { return effects_; }
    const Platform::Ui::AudioSource& MusicSource() const { return music_; }
    float LastPitch() const { return lastPitch_; }

private:
    Platform::Ui::AudioSource& FreeEffectSource();

    std::map<SoundType, std::vector<std::shared_ptr<const Platform::Ui::AudioClip>>> clips_;
    std::vector<std::unique_ptr<Platform::Ui::AudioSource>> effects_;
    Platform::Ui::AudioSource music_{"Music"};
    std::optional<SoundType> musicType_;
    float masterScale_ = 1;
    float musicVolume_ = 1;
    float lastPitch_ = 1;
    std::set<SoundType> missingReported_;  // a missing clip is reported once per type
};
