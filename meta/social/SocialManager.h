#pragma once
// The social manager: made once, at the social socket's first connection. It makes the social
// chat manager (which reads the stored chat list), binds it to the socket's live messages and
// confirmations, and emits a propagated history request on the socket as "list_chat".
// The chat list's synchronisation (InitializeChatList) binds itself to the socket's
// subscriptions when it starts.
#include <memory>

#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"
#include "meta/social/ChatManager.h"
#include "meta/social/SocketIOManager.h"

namespace Features::LayerThree::Social {

class SocialManager : public Foundation::IService, public Foundation::EventListener {
public:
    SocialManager();  // runs Setup
    ~SocialManager() override;

    const std::shared_ptr<ChatManager>& GetChatManager() const { return chatManager; }
    std::shared_ptr<Features::Social::SocketIOManager> SocketManager() const { return socketManager.lock(); }
    void OnEvent(const Foundation::GameEvent& event, const void* sender) override;

private:
    void Setup();

    std::shared_ptr<ChatManager> chatManager;
    std::weak_ptr<Features::Social::SocketIOManager> socketManager;
    Features::Social::ListenerHandle onGetChat_, onChat_;
};

// Makes the social manager and registers it (the application's first socket connection).
void CreateAndRegisterSocialManager();

}  // namespace Features::LayerThree::Social
