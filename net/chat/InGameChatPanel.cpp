/*
 * Holds the chat panel's state and turns model changes into message rows. Activation changes show
 * or hide the input field and connect or disconnect the panel from the chat model. While
 * connected, each new message is matched to a seat by server id, becomes a ChatMessageView and is
 * handed to the seat's bubble. Reporting works on a single row, through the presenter's timed
 * steps. The panel also ends the activation service's life when it is destroyed.
 */
#include "net/chat/InGameChatPanel.h"

#include "foundation/ServiceLocator.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/ui/TweenRunner.h"
#include "ui/DateTimeTool.h"

namespace EssentialServices::Network::Chat {

using Platform::Debug;

// Copies the message and the seat into the view, so a row does not depend on the model's or the
// panel's vectors, which may reallocate as they grow.
ChatMessageView ChatMessageView::Setup(const ChatMessage& message, const ChatSeat& seat, int64_t myServerId)
{
    ChatMessageView v;
    v.messageData = message;
    v.seat = seat;
    v.isMyMessage = message.sender.id == myServerId;
    v.padding = v.isMyMessage ? MyMessagePadding : OpponentMessagePadding;
    v.width = v.isMyMessage ? MyMessageSize : OpponentMessageSize;
    v.showProfile = !v.isMyMessage;
    // Seats count from 0 and are shown from 1: logicalId 0 reads "1".
    v.seatNumber = std::to_string(seat.logicalId + 1);
    v.playerName = message.sender.profile_name;
    v.text = message.message;
    auto [date, time] = DateTimeTool::ConvertDateForChatMessage(message.date);
    v.date = date;
    v.time = time;
    return v;
}

// Masks only the displayed text and leaves messageData intact, so a repeated call gives the same
// result. "né!" is four bytes, one of them a continuation byte, and becomes "***".
void ChatMessageView::Report()
{
    size_t characters = 0;
    for (unsigned char c : messageData.message)
        if ((c & 0xC0) != 0x80) ++characters;  // UTF-8 lead bytes: one a character
    text = std::string(characters, '*');
    reported = true;
}

ChatMessagePresenter::~ChatMessagePresenter() { *alive_ = false; }

void ChatMessagePresenter::OnConfirm()
{
    row.Report();
    std::weak_ptr<bool> guard = alive_;
    // The row is masked at once, while the dialog and the button go 0.2 seconds later. The
    // presenter may be destroyed during either delay, so both callbacks test the guard before
    // touching it.
    Platform::Ui::TweenRunner::Main().DelayedCall(0.2, [this, guard] {
        if (guard.expired()) return;
        confirmationVisible = false;
        reportButtonVisible = false;
        toastVisible = true;
        // The toast stays for 0.2 seconds plus a random share of 1.1: a draw of 0.5 gives 0.75
        // seconds.
        double shown = 0.2 + Platform::Random::Shared().NextDouble() * 1.1;
        Platform::Ui::TweenRunner::Main().DelayedCall(shown, [this, guard] {
            if (!guard.expired()) toastVisible = false;
        });
    });
}

Panel_InGameChat::Panel_InGameChat(std::shared_ptr<IChatActivationManagementService> activation,
                                   std::shared_ptr<IChatCommunicationManagementService> communication,
                                   std::vector<ChatSeat> seats, int64_t myServerId)
    : activation_(std::move(activation)),
      communication_(std::move(communication)),
      playersData(std::move(seats)),
      myServerId_(myServerId)
{
    if (activation_) {
        activationHandle_ = activation_->RegisterActivationStateChanged([this](const ChatActivationModel& m) { OnActivationChanged(m); });
        // A rejoined player comes back with the restored state.
        OnActivationChanged(activation_->GetActivationModel());
    }
}

Panel_InGameChat::~Panel_InGameChat()
{
    // The callbacks capture this, so they are withdrawn before the service is disposed and the
    // panel's members are destroyed.
    if (communication_) communication_->UnregisterChatModelChanged();
    if (activation_) {
        activation_->UnregisterActivationStateChanged(activationHandle_);
        activation_->Dispose();
        // A disposed service left in the locator would be found by the next match.
        Foundation::ServiceLocator::UnRegisterInstance(activation_.get());
    }
}

void Panel_InGameChat::OnActivationChanged(const ChatActivationModel& model)
{
    if (model.IsChatServiceActive()) {
        inputFieldVisible = true;
        Debug::Log("Chat has been activated");
        // Messages that arrive while the chat is off still enter the model but make no rows, and
        // reactivation does not replay them.
        if (communication_) communication_->RegisterChatModelChanged([this](const ChatModel& m) { OnModelChanged(m); });
    } else {
        inputFieldVisible = false;
        Debug::Log("Chat has been deactivated");
        if (communication_) communication_->UnregisterChatModelChanged();
    }
}

void Panel_InGameChat::OnModelChanged(const ChatModel& model)
{
    if (model.Messages().empty()) return;
    // The model calls back after every Add, so the last element is the new message and earlier
    // ones already had their turn.
    const ChatMessage& message = model.Messages().back();
    const ChatSeat* seat = nullptr;
    for (const auto& s : playersData)
        if (s.serverId == message.sender.id) {
            seat = &s;
            break;
        }
    // A row needs the seat's number and bubble, so a sender without a seat cannot be shown.
    if (!seat) {
        Debug::LogWarning("[Panel_InGameChat]: dropped a chat message of " + std::to_string(message.sender.id) + ", who has no seat");
        return;
    }
    rows.push_back(ChatMessageView::Setup(message, *seat, myServerId_));
    if (seat->showChatBubble) seat->showChatBubble(message.message);
    // chatActive means that the panel is on screen, not that chatting is allowed; rows added while
    // it is hidden count as unread.
    if (!chatActive) ++newMessage;
}

void Panel_InGameChat::OnSendButton(const std::string& input)
{
    // No row is added here; it comes through OnModelChanged once the server echoes the text.
    if (input.empty() || !communication_) return;
    Debug::Log("Sending new Chat Message");
    communication_->SendChat(SendChatDto{input});
}

void Panel_InGameChat::SetChatVisibale(bool visible)
{
    chatActive = visible;
    // Opening the panel marks everything as read; hiding it leaves the count alone.
    if (visible) newMessage = 0;
}

}  // namespace EssentialServices::Network::Chat
