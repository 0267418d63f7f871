#include "app/MetaChat.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <thread>

#include "foundation/DataManager.h"
#include "meta/social/SocialServerManager.h"
#include "meta/social/SocketIOManager.h"
#include "meta/startup/CommonConfig.h"
#include "platform/core/Loop.h"

namespace App {

namespace {

using namespace Features::Social;

bool RunUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Platform::Loop::Main().RunRealtime([&] { return done() || std::chrono::steady_clock::now() > end; }, 200);
    return done();
}

}  // namespace

int RunChatRoad(const std::optional<std::string>& to, const std::optional<std::string>& say, std::istream& in,
                std::ostream& out, std::ostream& err) {
    bool configured = false, configFailed = false;
    Features::Core::Startup::CommonConfigDataCollector::GetCommonServerConfig([&] { configured = true; }, [&] { configFailed = true; });
    RunUntil([&] { return configured || configFailed; }, 30);
    if (!configured) {
        err << "pardavel: the common configuration could not be read\n";
        return 1;
    }
    auto social = std::make_shared<SocialServerManager>();
    bool listed = false, summarised = false, failed = false;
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
    if (!listed || !summarised) {
        err << "pardavel: the chat lists could not be read\n";
        return 1;
    }
    out << std::flush;

    auto socket = std::make_shared<SocketIOManager>();
    std::vector<ListenerHandle> handles;
    bool sent = false;
    handles.push_back(socket->AddOnSubscribed("ChatCommand", "OnSubscribed", [&] {
        out << "subscribed as " << socket->MySocketId() << std::endl;
        if (to && say && !sent) {
            sent = true;
            socket->Emit("chat", std::map<std::string, std::string>{{"recipient", *to}, {"message", *say}, {"client_id", "cli-1"}});
        }
    }));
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
    std::thread reader([&in, closed] {
        std::string line;
        while (std::getline(in, line)) {
        }
        *closed = true;
    });
    Platform::Loop::Main().RunRealtime([&] { return closed->load(); }, 60);
    reader.join();
    handles.clear();
    socket->DisconnectSocket();
    return 0;
}

}  // namespace App
