#pragma once
// The chat list's synchronisation with the social server, run at every subscription of the
// social socket: the conversations and the unread summary are fetched, records the server does
// not know (or that are duplicated, placeholders or the player's own) are dropped, unknown
// conversations are fetched whole in pages of 20, and known ones with unseen messages are
// repaired from their newest pages.
//
// Runs are numbered: a routine of an older run stops at its next step. A subscription during a
// run schedules one more run after it. A history request unanswered after 15 s ends its
// conversation for the run. A refetched conversation replaces its record in place.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "meta/social/ChatManager.h"
#include "meta/social/SocialServerManager.h"
#include "meta/social/SocketIOManager.h"
#include "platform/core/GameObject.h"

namespace Features::LayerThree::Social {

using Features::Social::AllChatsRetrieverResponse;
using Features::Social::CosmeticProfileDataModel;
using Features::Social::RequestToLoadOlderMessages;

struct SummeryUser {
    std::string id;  // decimal digits
    std::string profileName;
    Features::Core::Authentication::CosmeticProfileDataModel CosmeticProfileDataModel;
};
struct SummeryItem {
    int count = 0;
    SummeryUser sender;
};
struct ChatSummaryResponse {
    std::vector<SummeryItem> conversations;
};

// One fetched page of a conversation.
struct ChatHistoryModel {
    ChatHistoryModel() = default;
    ChatHistoryModel(const AllChatsRetrieverResponse& reply, const std::string& mySocketId);
    std::string opponent;
    std::string opponentName;
    std::vector<SocketChatMessageModel> chatMessages;  // in the server's order
    int totalDocs = 0;
};

class InitializeChatList : public Platform::Component {
public:
    static constexpr int defaultLimit = 20;
    static constexpr double HistoryTimeoutSeconds = 15.0;
    static constexpr double PagePauseSeconds = 0.5;

    // One run (or, while one is going, one more after it).
    void Execute();
    // Reloads the social page's chat list; the page sets it.
    std::function<void()> reloadChatList;

    // The conversations under repair and when each repair started (the chat rows read it).
    static std::vector<std::pair<std::string, std::chrono::system_clock::time_point>> fixingCache;

    int itemCount = -1;
    int arrangeEnd = 0;
    std::vector<std::string> cache;  // ids of the run's records that were already in the list
    std::vector<SummeryUser> conversations;
    ChatSummaryResponse chatSummary;
    std::map<std::string, std::vector<SocketChatMessageModel>> reverseCaches;

    uint64_t RunNumber() const { return run_; }
    bool Running() const { return running_; }
    int RunsFinished() const { return runsFinished_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Fetch;
    // A history page (null when the request failed or was not answered in 15 s).
    using PageDone = std::function<void(const ChatHistoryModel* page, bool timedOut)>;
    void Bind();
    void OnConversations(uint64_t run, const Features::Social::AllConversationsRetrieverResponse& reply);
    void OnSummary(uint64_t run, const Features::Social::SummaryRetrieverResponse& reply);
    std::vector<SummeryItem> ChatListItems();
    void ArrangeChatLists(uint64_t run, const std::vector<SummeryItem>& items);
    // Sends one history request; `done` runs once, and only while the run is current.
    void ListChats(uint64_t run, const RequestToLoadOlderMessages& request, PageDone done);
    void After(uint64_t run, double seconds, std::function<void()> then);
    void AppendChatToCache(uint64_t run, const std::string& opponent);
    void NextAppendPage(std::shared_ptr<Fetch> f);
    void FixCache(uint64_t run, int notSeenMessagesCount, const std::string& opponent);
    void NextFixPage(std::shared_ptr<Fetch> f);
    void Repair(std::shared_ptr<Fetch> f, bool conflict);
    void ReverseCache(uint64_t run, const std::string& opponent, std::vector<SocketChatMessageModel> messages);
    void SetAndUpdateCache(uint64_t run, const ChatHistoryModel& first, std::vector<SocketChatMessageModel> gathered);
    ChatItemModel UpdateNameCacheAndAvatar(ChatItemModel record, bool itsNewCache);
    void CheckInitializeWillBeCompelete(const std::string& opponent);
    // The conversation's routine is over for this run: finished, or ended by a failure.
    void EndConversation(uint64_t run, const std::string& opponent, bool finished);
    void EndRun(uint64_t run);
    bool Current(uint64_t run) const { return run == run_ && running_; }

    std::shared_ptr<ChatManager> chatManager_;
    std::weak_ptr<Features::Social::SocketIOManager> socketManager_;
    Features::Social::ListenerHandle subscribed_;
    bool bound_ = false;
    uint64_t run_ = 0;
    bool running_ = false;
    bool rerun_ = false;
    bool arranged_ = false;
    int open_ = 0;  // conversations of the run still going
    int runsFinished_ = 0;
    std::string myId_;
};

}  // namespace Features::LayerThree::Social
