/*
 * Connects the social socket, the event manager and the chat list. Construction does all the
 * wiring: socket messages then flow into the chat manager, while history requests raised as events
 * flow out through the socket. The socket is looked up only once, so it must be registered before
 * this manager is made.
 */
#include "meta/social/SocialManager.h"

#include "meta/social/SocialServerManager.h"
#include "platform/core/Debug.h"

namespace Features::LayerThree::Social {

SocialManager::SocialManager() { Setup(); }

SocialManager::~SocialManager() {
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->UnRegister(this);
}

void SocialManager::Setup() {
    chatManager = std::make_shared<ChatManager>();
    Platform::Debug::Log("Chat list model Loaded");
    auto socket = Foundation::ServiceLocator::TryFind<Features::Social::SocketIOManager>();
    socketManager = socket;
    chatManager->SetSocketManager(socket);
    // Registered even without a socket; OnEvent then finds nothing to lock and drops the request.
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(this);
    if (!socket) {
        Platform::Debug::LogWarning("[SocialManager]: no social socket; live messages will not reach the chat list");
        return;
    }
    // The listeners hold a weak reference, so they neither keep the chat manager alive nor call it
    // after it is gone.
    std::weak_ptr<ChatManager> chats = chatManager;
    onGetChat_ = socket->AddOnGetChat("ChatManager", "OnGetChat", [chats](const SocketChatMessageModel& m, const std::string& name) {
        if (auto c = chats.lock()) c->OnGetChat(m, name);
    });
    onChat_ = socket->AddOnChat("ChatManager", "OnChat", [chats](const std::string& recipient, const SocketChatMessageModel& m) {
        if (auto c = chats.lock()) c->OnChat(recipient, m);
    });
}

void SocialManager::OnEvent(const Foundation::GameEvent& event, const void*) {
    const auto* request = event.As<Features::Social::RequestToLoadOlderMessages>();
    if (!request) return;
    auto socket = socketManager.lock();
    if (!socket) return;
    // Optional values that are absent are sent as empty strings, so all four keys are present in
    // the payload.
    std::map<std::string, std::string> payload{{"recipient", request->recipient},
                                               {"offset", request->offset.value_or("")},
                                               {"direction", request->direction.value_or("")},
                                               {"limit", request->limit.value_or("")}};
    socket->Emit("list_chat", payload);
}

void CreateAndRegisterSocialManager() { Foundation::ServiceLocator::Register(std::make_shared<SocialManager>()); }

}  // namespace Features::LayerThree::Social
