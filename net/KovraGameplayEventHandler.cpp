/*
 * Turns button-press events into sounds from Start until destruction, the two points where the
 * handler joins and leaves the event manager. OnEvent receives each event, SoundFor picks the
 * sound by the event's type, and the audio manager plays it; other events are dropped.
 */
#include "net/KovraGameplayEventHandler.h"

#include "match/engine/MatchServices.h"
#include "platform/core/Debug.h"
#include "ui/AudioManager.h"

namespace EssentialServices::Network {

namespace {
std::shared_ptr<Foundation::EventManager> Events() { return Foundation::ServiceLocator::TryFind<Foundation::EventManager>(); }
}  // namespace

KovraGameplayEventHandler::~KovraGameplayEventHandler()
{
    // The event manager was given the raw this pointer, so it must be taken out before the object
    // goes.
    if (auto events = Events()) events->UnRegister(this);
}

void KovraGameplayEventHandler::Start()
{
    if (auto events = Events()) events->Register(this);
}

std::optional<SoundType> KovraGameplayEventHandler::SoundFor(const Foundation::GameEvent& e)
{
    using namespace BoardGame::Logic;
    if (!e.Is<GenericButtonPressEvent>()) return std::nullopt;
    // The most specific press first; any other press is a plain click.
    if (e.Is<CancelButtonPressEvent>()) return SoundType::CancelButton;
    if (e.Is<ConfirmButtonPressEvent>()) return SoundType::ConfirmButton;
    if (e.Is<InquiryButtonPressEvent>()) return SoundType::InquiryButton;
    if (e.Is<SelectPlayerButtonPressEvent>()) return SoundType::SelectPlayer;
    if (e.Is<SelectPlayerErrorButtonPressEvent>()) return SoundType::SelectPlayerError;
    if (e.Is<CloseButtonPressEvent>()) return SoundType::ClosePopup;
    if (e.Is<BackButtonPressEvent>()) return SoundType::OpenPopup;
    return SoundType::ButtonClick;
}

void KovraGameplayEventHandler::OnEvent(const Foundation::GameEvent& gameEvent, const void*)
{
    auto sound = SoundFor(gameEvent);
    if (!sound) return;
    // With no audio manager the sound is skipped, but the log line is still written.
    if (auto audio = AudioManager::Find()) audio->PlaySound(*sound, 1);
    Platform::Debug::Log("playing : " + std::string(SoundTypeName(*sound)));
}

}  // namespace EssentialServices::Network
