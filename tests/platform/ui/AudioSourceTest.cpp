/*
 * Drives AudioSource on the main loop's clock and checks two views of it: the live state, such as
 * IsPlaying and Time, and the list of records that its calls leave behind. No sound is needed,
 * because the position follows from the loop time that Advance adds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/AudioSource.h"

using namespace Platform;
using namespace Platform::Ui;

namespace {

class Audio : public ::testing::Test {
protected:
    void SetUp() override { Loop::Main().Reset(); }
    void TearDown() override { Loop::Main().Reset(); }
    std::shared_ptr<const AudioClip> click = AudioClip::Create("click", 0.25);
    std::shared_ptr<const AudioClip> theme = AudioClip::Create("theme", 30);
};

TEST_F(Audio, ClipLengthsAreKeptAndBadLengthsReadAsZero) {
    EXPECT_DOUBLE_EQ(theme->Length(), 30);
    EXPECT_DOUBLE_EQ(AudioClip::Create("neg", -1)->Length(), 0);
    EXPECT_DOUBLE_EQ(AudioClip::Create("nan", NAN)->Length(), 0);
    AudioSource src("Music");
    EXPECT_DOUBLE_EQ(src.ClipLength(), 0);
    src.clip = theme;
    EXPECT_DOUBLE_EQ(src.ClipLength(), 30);
}

TEST_F(Audio, RecordsPlaysStopsLoopsAndVolumes) {
    AudioSource src("Music");
    src.clip = theme;
    src.loop = true;
    src.SetVolume(0.6f);
    src.Play();
    Loop::Main().Advance(45);
    EXPECT_TRUE(src.IsPlaying());  // looping past its length
    // The loop wraps the position: 45 seconds into a 30-second clip is 15.
    EXPECT_NEAR(src.Time(), 15, 1e-6);
    src.PlayOneShot(click, 0.5f);
    src.mute = true;
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
    src.SetVolume(3);  // clamped

    const auto& r = src.Records();
    // Only Play, PlayOneShot and Stop leave records; setting the volume or the mute flag adds
    // none.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].action, AudioAction::Play);
    EXPECT_EQ(r[0].clip, "theme");
    EXPECT_FLOAT_EQ(r[0].volume, 0.6f);
    EXPECT_TRUE(r[0].loop);
    EXPECT_DOUBLE_EQ(r[0].time, 0);
    EXPECT_EQ(r[1].action, AudioAction::PlayOneShot);
    EXPECT_EQ(r[1].clip, "click");
    // The one-shot scale multiplies the source volume: 0.6 * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(r[1].volume, 0.3f);
    EXPECT_NEAR(r[1].time, 45, 1e-6);
    EXPECT_EQ(r[2].action, AudioAction::Stop);
    EXPECT_FLOAT_EQ(r[2].volume, 0);  // muted
    EXPECT_FLOAT_EQ(src.Volume(), 1);
}

TEST_F(Audio, ClipStopsPlayingWhenItsLengthHasPassedAndPauseHoldsTime) {
    AudioSource src("Sfx");
    src.clip = click;
    src.Play();
    Loop::Main().Advance(0.1);
    src.Pause();
    Loop::Main().Advance(1);
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_NEAR(src.Time(), 0.1, 1e-6);
    src.UnPause();
    EXPECT_TRUE(src.IsPlaying());
    // The paused second does not count, so the clip has now run 0.1 + 0.2 = 0.3 seconds, past its
    // 0.25.
    Loop::Main().Advance(0.2);
    EXPECT_FALSE(src.IsPlaying());

    LogCapture log;
    AudioSource empty("Empty");
    empty.Play();
    EXPECT_FALSE(empty.IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "without a clip"));
    // A Play without a clip starts nothing but is still recorded.
    ASSERT_EQ(empty.Records().size(), 1u);
    EXPECT_EQ(empty.Records()[0].clip, "");
}

}  // namespace
