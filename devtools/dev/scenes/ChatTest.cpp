/*
 * Exercises the in-game chat in separate steps: build and activate a chat service for a fixed
 * match id, send one fixed message through it, and emit a join request directly on the chat
 * socket. SendChat depends on SetupChat having run, because it goes through the activation created
 * there; JoinMatch needs just the socket service.
 */
#include "devtools/dev/scenes/ChatTest.h"

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "net/chat/ChatModels.h"
#include "net/chat/ChatServices.h"
#include "platform/core/Debug.h"

namespace Devtools::Dev {

namespace Chat = EssentialServices::Network::Chat;
namespace Socket = EssentialServices::Network::Socket;

Test::Test(std::shared_ptr<Socket::ISocketManagementService> sockets) : sockets_(std::move(sockets)) {}

Test::~Test() = default;

void Test::SetupChat() {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    if (data) data->SetValueForFieldOfType<Foundation::DataFields::LastMatchID>(std::string("abcd"));
    // Without a data manager the literal stands in for the stored field, so the activation can
    // still be built.
    const std::string matchId = data ? data->GetFieldOfType<Foundation::DataFields::LastMatchID>().value : "abcd";
    activation = std::make_shared<Chat::ChatActivationManagementService>(sockets_, Chat::ChatMatchUuid(matchId), nullptr);
    activation->ActivateChatService();
}

void Test::SendChat() {
    Platform::Debug::Log("Before SendChat");
    if (activation && activation->GetCommunicationService()) activation->GetCommunicationService()->SendChat({"HelloThere"});
    else Platform::Debug::LogError("[Test]: the chat is not set up");
    Platform::Debug::Log("After SendChat");
}

void Test::JoinMatch() {
    auto socket = sockets_ ? sockets_->GetSocket(Chat::ChatActivationManagementService::CHAT_SOCKET_ID) : nullptr;
    if (!socket) {
        Platform::Debug::LogError("[Test]: no InGameChat socket");
        return;
    }
    Socket::SocketEmitter<Chat::JoinChatSocketEmitterParam> emitter;
    emitter.EventName = "join_match";
    // Keep this id equal to the one in SetupChat, or the join names a different match.
    emitter.Arg_ = {Chat::ChatMatchUuid("abcd")};
    socket->Emit(emitter);
    Platform::Debug::Log("[ChatConnectSocketListener] After");
}

}  // namespace Devtools::Dev
