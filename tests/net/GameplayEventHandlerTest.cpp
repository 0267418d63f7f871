/*
 * Checks which sound belongs to which button event, first through the static lookup SoundFor, then
 * through a started handler. In the second test the fixture's event bus carries the event to the
 * handler, which plays the sound on the fixture's audio manager. The handler reacts only between
 * Start and its destruction.
 */
#include <gtest/gtest.h>

#include "foundation/GameEvents.h"
#include "match/engine/MatchServices.h"
#include "net/KovraGameplayEventHandler.h"
#include "platform/core/Debug.h"
#include "tests/server/UiKitFixture.h"

namespace {

using namespace BoardGame::Logic;
using EssentialServices::Network::KovraGameplayEventHandler;

class GameplayEventHandlerTest : public TestSupport::UiKitTest {};

TEST_F(GameplayEventHandlerTest, EachButtonPressPlaysItsSound) {
    // The base pointer lets one list hold events of different types.
    struct Case {
        std::unique_ptr<Foundation::GameEvent> event;
        SoundType sound;
    };
    // Filled with push_back because a braced initialiser list would copy its elements, and
    // unique_ptr cannot be copied.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<CancelButtonPressEvent>(), SoundType::CancelButton});
    cases.push_back({std::make_unique<ConfirmButtonPressEvent>(), SoundType::ConfirmButton});
    cases.push_back({std::make_unique<InquiryButtonPressEvent>(), SoundType::InquiryButton});
    cases.push_back({std::make_unique<SelectPlayerButtonPressEvent>(), SoundType::SelectPlayer});
    cases.push_back({std::make_unique<SelectPlayerErrorButtonPressEvent>(), SoundType::SelectPlayerError});
    cases.push_back({std::make_unique<CloseButtonPressEvent>(), SoundType::ClosePopup});
    cases.push_back({std::make_unique<BackButtonPressEvent>(), SoundType::OpenPopup});
    cases.push_back({std::make_unique<GenericButtonPressEvent>(), SoundType::ButtonClick});
    for (const auto& c : cases)
        EXPECT_EQ(KovraGameplayEventHandler::SoundFor(*c.event), c.sound) << c.event->TypeName();
    // An event that is no button press has no sound, which is an empty optional and not a default
    // sound.
    EXPECT_EQ(KovraGameplayEventHandler::SoundFor(Manager::Events::MatchFinished{}), std::nullopt);
}

TEST_F(GameplayEventHandlerTest, PlaysThroughTheAudioManagerWhileRegistered) {
    Platform::LogCapture log;
    {
        // The inner scope destroys the handler before the last event is sent.
        KovraGameplayEventHandler handler;
        handler.Start();
        events->Propagate(BackButtonPressEvent{});
        events->Propagate(Manager::Events::MatchFinished{});
        EXPECT_EQ(Plays(*audio, "open"), 1) << "a back press plays the popup-open sound";
        EXPECT_TRUE(log.Contains("playing : OpenPopup"));
    }
    events->Propagate(BackButtonPressEvent{});
    EXPECT_EQ(Plays(*audio, "open"), 1) << "a destroyed handler plays nothing";
}

}  // namespace
