/*
 * Gives each UI test its own start by resetting process-wide state before and after it. SetUp
 * clears first, then points the stores at an empty folder, then registers the event manager and
 * the audio manager, and creates the popup manager last. Time moves only when a test calls Advance
 * or Frames, which step the same main loop at 60 frames a second.
 */
#pragma once
// A clean main loop, widget roots, service locator, preference folder and popup stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/BasicEventManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/AudioClip.h"
#include "platform/ui/Widget.h"
#include "ui/AudioManager.h"

namespace TestSupport {

class UiKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        Platform::Ui::UiRoot::Clear();
        Foundation::ServiceLocator::Clear();
        // The process id and the test name together keep both parallel processes and neighbouring
        // tests apart. The folder is removed first in case an earlier run left one with the same
        // name.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("pv-uikit-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        Platform::SetDataFolder(dataDir_);
        Platform::ResetDefaultStores();

        events = std::make_shared<Foundation::BasicEventManager>();
        Foundation::ServiceLocator::Register(events);
        audio = std::make_shared<AudioManager>();
        // Only these three types have clips from the start; a test that needs another sound sets
        // it itself.
        audio->SetClips(SoundType::OpenPopup, {Platform::Ui::AudioClip::Create("open", 0.4)});
        audio->SetClips(SoundType::ClosePopup, {Platform::Ui::AudioClip::Create("close", 0.3)});
        audio->SetClips(SoundType::TypingSound, {Platform::Ui::AudioClip::Create("typing", 1.0)});
        Foundation::ServiceLocator::Register(audio);
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        // A plain pointer for code that looks the manager up; popups remains the owner.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
    }
    void TearDown() override {
        // The popup manager goes first, while the services it was created after are still
        // registered.
        popups.reset();
        Foundation::ServiceLocator::Clear();
        audio.reset();
        events.reset();
        Platform::Loop::Main().Reset();
        Platform::Ui::UiRoot::Clear();
        Platform::ResetDefaultStores();
        std::filesystem::remove_all(dataDir_);
    }
    // Runs the loop in steps of 1/60 s, so 0.1 s is about six frames.
    void Advance(double seconds) { Platform::Loop::Main().Advance(seconds, 1.0 / 60.0); }
    // For tests that depend on a number of frames and not on elapsed time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Platform::Loop::Main().Tick(1.0 / 60.0);
    }
    // Counts how often a clip was started, over the effect sources only. Music is not included,
    // and other recorded actions on the same clip do not count.
    static int Plays(const AudioManager& a, const std::string& clip) {
        int n = 0;
        for (const auto& s : a.EffectSources())
            for (const auto& r : s->Records())
                if (r.clip == clip && r.action == Platform::Ui::AudioAction::Play) ++n;
        return n;
    }

    std::shared_ptr<Foundation::BasicEventManager> events;
    std::shared_ptr<AudioManager> audio;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    std::filesystem::path dataDir_;
};

}  // namespace TestSupport
