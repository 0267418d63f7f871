/*
 * Reads the common server configuration, prints the conversations and unseen counts, then follows
 * the social socket until the input stream ends. Requests answer through callbacks that set local
 * flags, and RunUntil runs the main loop until those flags settle. The services are registered
 * before the social manager is created, and the listeners are added before the socket connects.
 * From then on the main loop drives everything, while a second thread does nothing but wait for
 * the end of input.
 */
#include "app/MetaChat.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <thread>

#include "foundation/DataManager.h"
#include "meta/social/InitializeChatList.h"
#include "meta/social/SocialManager.h"
#include "meta/social/SocialServerManager.h"
#include "meta/social/SocketIOManager.h"
#include "meta/startup/CommonConfig.h"
#include "platform/core/Loop.h"

namespace App {

namespace {

using namespace Features::Social;

// The condition is tested once more after the loop, so the result tells a finished wait from a
// timeout: false means the deadline passed with the condition still unmet. The steady clock keeps
// changes to the system time from stretching or cutting the wait.
bool RunUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Platform::Loop::Main().RunRealtime([&] { return done() || std::chrono::steady_clock::now() > end; }, 200);
    return done();
}

}  // namespace

int RunChatRoad(const std::optional<std::string>& to, const std::optional<std::string>& say, const std::optional<std::string>& read,
                std::istream& in, std::ostream& out, std::ostream& err) {
    bool configured = false, configFailed = false;
    Features::Core::Startup::CommonConfigDataCollector::GetCommonServerConfig([&] { configured = true; }, [&] { configFailed = true; });
    // Failure ends the wait as well, so a refused request is reported at once instead of after 30
    // seconds. A timeout leaves configured false too and takes the same exit.
    RunUntil([&] { return configured || configFailed; }, 30);
    if (!configured) {
        err << "pardavel: the common configuration could not be read\n";
        return 1;
    }
    auto social = std::make_shared<SocialServerManager>();
    bool listed = false, summarised = false, failed = false;
    // Both requests start before the wait, so they share one 30 second limit, and their sections
    // print in whichever order the replies come.
    social->GetConversations(
        [&](const AllConversationsRetrieverResponse& r) {
            out << "conversations: " << r.getConverstations.size() << "\n";
            for (const auto& c : r.getConverstations) out << "  " << c.contact.id << " " << c.contact.profile_name << "\n";
            listed = true;
        },
        [&](const std::string&) { failed = true; });
    social->GetSummary(
        [&](const SummaryRetrieverResponse& r) {
            out << "unseen:\n";
            for (const auto& s : r.getSummaries) out << "  " << s.sender.id << " " << s.sender.profile_name << ": " << s.count << "\n";
            summarised = true;
        },
        [&](const std::string&) { failed = true; });
    RunUntil([&] { return (listed && summarised) || failed; }, 30);
    // Testing the two success flags covers both failure and timeout. If the conversations arrive
    // but the summary fails, the first section is already printed and the result is still 1.
    if (!listed || !summarised) {
        err << "pardavel: the chat lists could not be read\n";
        return 1;
    }
    out << std::flush;

    auto socket = std::make_shared<SocketIOManager>();
    Foundation::ServiceLocator::Register(social);
    Foundation::ServiceLocator::Register(socket);
    Features::LayerThree::Social::CreateAndRegisterSocialManager();
    // The lookup relies on the call just above having registered the manager, so these two lines
    // keep their order.
    auto chats = Foundation::ServiceLocator::TryFind<Features::LayerThree::Social::SocialManager>()->GetChatManager();
    auto& page = Platform::GameObject::Create("SocialPage");
    auto& sync = page.AddComponent<Features::LayerThree::Social::InitializeChatList>();
    std::vector<ListenerHandle> handles;
    bool sent = false, chatListShown = false;
    // After the first synchronisation: the stored chat list, then the read mark asked for.
    auto printList = [&] {
        out << "chat list: " << chats->chatList.size() << "\n";
        for (const auto& c : chats->LoadChats())
            out << "  " << c.chatId << " " << c.opponnentProfileName << ": " << c.lastMessage.message << " (unseen "
                << c.notSeenMessages.size() << ")\n";
        if (!read) return;
        auto* record = chats->Find(*read);
        if (!record) {
            out << "no conversation " << *read << "\n";
            return;
        }
        // This is a copy, so the count printed at the end stays the same whatever ReadChat does to
        // the record: 3 unseen messages print as 3.
        const auto ids = record->notSeenMessages;
        // With nothing unseen no request is sent, yet the local mark below still runs and reports
        // 0 messages. The name is copied into the callback because the reply comes later.
        if (!ids.empty()) social->ReadChats([&out, r = *read](const ReadChatResponse& reply) {
            out << "read on the server " << r << ": " << reply.Ids.size() << std::endl;
        }, [&out](const std::string&) { out << "read mark not sent" << std::endl; }, ids);
        chats->ReadChat(*read, ids);
        out << "read " << *read << ": " << ids.size() << " messages\n";
    };
    handles.push_back(socket->AddOnGetChat("ChatCommand", "OnGetChat", [&](const SocketChatMessageModel& m, const std::string& name) {
        out << "get_chat " << m.id << " from " << m.sender.uuid << " " << name << " at " << m.dateTime << ": " << m.message << std::endl;
    }));
    handles.push_back(socket->AddOnChat("ChatCommand", "OnChat", [&](const std::string& recipient, const SocketChatMessageModel& m) {
        out << "chat " << m.id << " to " << recipient << " at " << m.dateTime << ": " << m.message << std::endl;
    }));
    handles.push_back(socket->AddOnSocketMessage("ChatCommand", "OnSocketMessage", [&](const CreateFriendsTabDto&) {
        out << "friend request news" << std::endl;
    }));
    handles.push_back(socket->AddOnFriendlyMatchInvited("ChatCommand", "OnFriendlyMatchInvited", [&](const auto& dto) {
        out << "invited by " << dto.Id << " " << dto.FriendName << " to lobby " << dto.LobbyID << std::endl;
    }));
    socket->ConnectToSocket();

    // Standard input closing ends the run; read on its own thread.
    auto closed = std::make_shared<std::atomic<bool>>(false);
    // getline blocks, so on the main thread it would stall the loop. The lines themselves are
    // discarded; only the end of input matters. The flag is atomic because one thread writes it
    // and the other polls it.
    std::thread reader([&in, closed] {
        std::string line;
        while (std::getline(in, line)) {
        }
        *closed = true;
    });
    // The stop condition also does work: on the first pass that sees a finished synchronisation it
    // prints the list, once. This wait has no deadline, and if input closes before that
    // synchronisation, the list is never printed.
    Platform::Loop::Main().RunRealtime([&] {
        if (!chatListShown && sync.RunsFinished() >= 1) {
            chatListShown = true;
            printList();
            out << std::flush;
        }
        return closed->load();
    }, 60);
    // The loop ends only after the reader has set its flag, its last act, so the join returns
    // promptly. A thread still joinable at destruction would terminate the program.
    reader.join();
    handles.clear();
    Platform::GameObject::DestroyImmediate(&page);
    socket->DisconnectSocket();
    return 0;
}

}  // namespace App
