/*
 * Brings the stored chats into line with the server each time the socket subscribes. A run loads
 * the conversations, then the unread summary, merges them and gives each entry one of three
 * treatments: a full download when no record exists, a repair when messages are unseen, or just a
 * name and cosmetics update. Asynchronous steps carry the run number and drop out once it is
 * outdated. open_ counts the downloads and repairs under way, and arranged_ marks that all were
 * handed out; the run ends when both allow it. An Execute during a run is remembered and started
 * afterwards.
 */
#include "meta/social/InitializeChatList.h"

#include <algorithm>

#include "foundation/GlobalActionRunner.h"
#include "meta/social/SocialManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Task.h"
#include "platform/core/UtcClock.h"

namespace Features::LayerThree::Social {

// Opponents whose repair is under way, with the time it began. The list is static, so it outlives
// a component and is emptied at the start of each run.
std::vector<std::pair<std::string, std::chrono::system_clock::time_point>> InitializeChatList::fixingCache;

namespace {

constexpr const char* Prefix = "#IntializeChatList# ";
constexpr size_t MaxLoggedFailureBytes = 300;

void LogValue(const std::string& comment, const std::string& value) { Platform::Debug::Log(std::string(Prefix) + comment + " : " + value); }

void LogFailure(const std::string& text) {
    // The limit counts bytes: a 400-byte text is logged as its first 300 bytes plus the dots.
    std::string t = text.size() > MaxLoggedFailureBytes ? text.substr(0, MaxLoggedFailureBytes) + "..." : text;
    Platform::Debug::Log("InitializeChatList : Faild : " + t);
}

void RemoveFixing(const std::string& opponent) {
    std::erase_if(InitializeChatList::fixingCache, [&](const auto& p) { return p.first == opponent; });
}

// A message with no isMyMessage value counts as incoming.
bool UnreadIncoming(const SocketChatMessageModel& m) { return !m.isMyMessage.value_or(false) && !m.isRead; }

size_t CountUnreadIncoming(const std::vector<SocketChatMessageModel>& list) {
    return size_t(std::count_if(list.begin(), list.end(), UnreadIncoming));
}

// Drops the page's copy of the offset message (the server repeats it).
void DropOffset(std::vector<SocketChatMessageModel>& page, const std::string& offset) {
    std::erase_if(page, [&](const SocketChatMessageModel& m) { return m.id == offset; });
}

}  // namespace

// The opponent comes from the first message alone: with own id 7, a message from 7 to 12 and one
// from 12 to 7 both give 12. A reply without messages leaves the opponent empty, so callers check
// for an empty page before using it.
ChatHistoryModel::ChatHistoryModel(const AllChatsRetrieverResponse& reply, const std::string& mySocketId) {
    totalDocs = reply.TotalDocs;
    bool first = true;
    for (const auto& m : reply.getChats) {
        const std::string senderId = std::to_string(m.sender.id);
        if (first) {
            first = false;
            if (senderId != mySocketId) {
                opponent = senderId;
                opponentName = m.sender.profile_name;
            } else {
                opponent = std::to_string(m.receiver.id);
                opponentName = m.receiver.profile_name;
            }
        }
        SocketChatMessageModel message;
        message.id = m.id;
        message.message = m.message;
        message.sender.uuid = senderId;
        message.sender.cosmeticProfile = {m.sender.profile_name, m.sender.avatar.current, m.sender.frame, m.sender.NamePlaque};
        message.sender.profileName = m.sender.profile_name;
        // Whole seconds of UTC, as the live messages carry them.
        message.dateTime = m.client_sent_time.unixSeconds.value_or(m.created_time.unixSeconds.value_or(0));
        message.isMyMessage = senderId == mySocketId;
        message.isRead = m.is_read;
        chatMessages.push_back(std::move(message));
    }
}

void InitializeChatList::Start() { Bind(); }

// Retries on each update until both the social service and its socket exist.
void InitializeChatList::Update() {
    if (!bound_) Bind();
}

void InitializeChatList::Bind() {
    auto social = Foundation::ServiceLocator::TryFind<SocialManager>();
    if (!social) return;
    auto socket = social->SocketManager();
    if (!socket) return;
    // Set before subscribing, so Update cannot add a second subscription.
    bound_ = true;
    Platform::Handle<InitializeChatList> self(this);
    subscribed_ = socket->AddOnSubscribed("InitializeChatList", "Execute", [self] {
        if (auto* s = self.Get()) s->Execute();
    });
    // A subscription that came before this binding is not lost.
    if (socket->Connected()) Execute();
}

// Raising run_ outdates the number held by replies, timers and tasks still in flight, so they
// change nothing here when they arrive.
void InitializeChatList::OnDestroy() {
    subscribed_.Reset();
    ++run_;
    running_ = false;
}

void InitializeChatList::Execute() {
    if (running_) {
        // A flag rather than a count: three calls during a run lead to one further run.
        rerun_ = true;
        return;
    }
    auto social = Foundation::ServiceLocator::TryFind<SocialManager>();
    auto server = Foundation::ServiceLocator::TryFind<Features::Social::SocialServerManager>();
    if (!social || !server) {
        Platform::Debug::LogWarning("[InitializeChatList]: the social services are not ready; no synchronisation");
        return;
    }
    const uint64_t run = ++run_;
    running_ = true;
    arranged_ = false;
    open_ = 0;
    // -1 stands for a list not yet built, as 0 is a valid size.
    itemCount = -1;
    arrangeEnd = 0;
    reverseCaches.clear();
    fixingCache.clear();
    cache.clear();
    conversations.clear();
    chatSummary = {};
    chatManager_ = social->GetChatManager();
    socketManager_ = social->SocketManager();
    auto socket = socketManager_.lock();
    // Without a socket the id falls back to the shared myId. It decides which messages are the
    // player's own and which entries ChatListItems drops.
    myId_ = socket ? socket->MySocketId() : Features::Social::ChatItemModel::myId;

    Platform::Handle<InitializeChatList> self(this);
    server->GetConversations(
        [self, run](const Features::Social::AllConversationsRetrieverResponse& reply) {
            if (auto* s = self.Get()) s->OnConversations(run, reply);
        },
        [self, run](const std::string& text) {
            // A failure here ends the whole run, since nothing can be arranged without the
            // conversations.
            LogFailure(text);
            if (auto* s = self.Get()) s->EndRun(run);
        });
    Platform::Debug::Log(std::string(Prefix) + "Execute");
}

void InitializeChatList::OnConversations(uint64_t run, const Features::Social::AllConversationsRetrieverResponse& reply) {
    if (!Current(run)) return;
    for (const auto& c : reply.getConverstations)
        conversations.push_back({std::to_string(c.contact.id), c.contact.profile_name, c.contact.CosmeticProfileDataModel});
    auto server = Foundation::ServiceLocator::TryFind<Features::Social::SocialServerManager>();
    // Ending the run, not just returning, clears running_; otherwise later Execute calls would
    // only set rerun_.
    if (!server) return EndRun(run);
    Platform::Handle<InitializeChatList> self(this);
    server->GetSummary(
        [self, run](const Features::Social::SummaryRetrieverResponse& r) {
            if (auto* s = self.Get()) s->OnSummary(run, r);
        },
        [self, run](const std::string& text) {
            LogFailure(text);
            if (auto* s = self.Get()) s->EndRun(run);
        });
}

void InitializeChatList::OnSummary(uint64_t run, const Features::Social::SummaryRetrieverResponse& reply) {
    if (!Current(run)) return;
    for (const auto& e : reply.getSummaries)
        chatSummary.conversations.push_back({e.count, {std::to_string(e.sender.id), e.sender.profile_name, e.sender.CosmeticProfileDataModel}});
    ArrangeChatLists(run, ChatListItems());
}

// Merges both lists and prunes the stored chats on the way. With a summary of A:3 and
// conversations A, B and the player's own id, the result is A:3, B:0.
std::vector<SummeryItem> InitializeChatList::ChatListItems() {
    auto inSummary = [this](const std::string& id) {
        return std::any_of(chatSummary.conversations.begin(), chatSummary.conversations.end(),
                           [&](const SummeryItem& s) { return s.sender.id == id; });
    };
    // Must come before the append below, or a conversation already in the summary would appear
    // twice.
    std::erase_if(conversations, [&](const SummeryUser& c) { return inSummary(c.id) || c.id == myId_; });
    std::erase_if(chatSummary.conversations, [&](const SummeryItem& s) { return s.sender.id == myId_; });

    auto& list = chatManager_->chatList;
    std::map<std::string, int> seen;
    // Counted before anything is erased, so every copy of a duplicated chat goes, not just the
    // extras. If the server lists that chat, ArrangeChatLists then finds no record and downloads
    // it whole.
    for (const auto& c : list) ++seen[c.chatId];
    const size_t removed = std::erase_if(list, [&](const ChatItemModel& c) {
        return c.chatId == myId_ || c.HasOnlyPlaceholder() || seen[c.chatId] > 1;
    });
    if (removed) chatManager_->UpdateChatListCache();

    for (const auto& c : conversations) chatSummary.conversations.push_back({0, c});
    return chatSummary.conversations;
}

void InitializeChatList::ArrangeChatLists(uint64_t run, const std::vector<SummeryItem>& items) {
    itemCount = int(items.size());
    LogValue("itemCount", std::to_string(itemCount));
    for (const auto& item : items) {
        const std::string opponent = item.sender.id;
        ChatItemModel* record = chatManager_->Find(opponent);
        if (!record) {
            // Raised before the call, because ListChats reports failure at once when the server
            // service is missing, and EndConversation then lowers it again.
            ++open_;
            AppendChatToCache(run, opponent);
            continue;
        }
        UpdateNameCacheAndAvatar(*record, false);
        cache.push_back(opponent);
        if (item.count != 0) {
            ++open_;
            // FixCache requests the pages and ReverseCache makes the copy that Repair later waits
            // for. The record is looked up again in case a callback inside FixCache changed the
            // chat list.
            FixCache(run, item.count, opponent);
            if (ChatItemModel* r = chatManager_->Find(opponent)) ReverseCache(run, opponent, r->messages);
        }
        if (!Current(run)) return;  // a routine may have ended the run at once
    }
    // Until this is set, open_ can fall to 0 between items without ending the run. The check after
    // it covers a run with nothing left to wait for.
    arranged_ = true;
    if (open_ == 0) EndRun(run);
}

// Calls done at most once: the reply, the failure and the timer share the settled flag, and the
// first one wins. A null page means failure, and timedOut tells a timeout from an error. With no
// server service, done runs before ListChats returns.
void InitializeChatList::ListChats(uint64_t run, const RequestToLoadOlderMessages& request, PageDone done) {
    auto server = Foundation::ServiceLocator::TryFind<Features::Social::SocialServerManager>();
    if (!server) return done(nullptr, false);
    auto settled = std::make_shared<bool>(false);
    Platform::Handle<InitializeChatList> self(this);
    auto finish = [self, run, settled, done](const ChatHistoryModel* page, bool timedOut) {
        if (*settled) return;
        *settled = true;
        auto* s = self.Get();
        // done is skipped when the component or the run is gone, which is why callers can capture
        // a bare `this` in it.
        if (!s || !s->Current(run)) return;
        done(page, timedOut);
    };
    const std::string myId = myId_, recipient = request.recipient;
    server->ListChats(
        [finish, myId](const AllChatsRetrieverResponse& reply) {
            // The page lives only for this call, so callers copy what they keep.
            const ChatHistoryModel page(reply, myId);
            finish(&page, false);
        },
        [finish](const std::string& text) {
            LogFailure(text);
            finish(nullptr, false);
        },
        request);
    Foundation::PrimitiveGameManager::DelayCall(HistoryTimeoutSeconds, [finish, settled, recipient] {
        // Keeps an answered page from logging the timeout warning.
        if (*settled) return;
        Platform::Debug::LogWarning("[InitializeChatList]: a history page of " + recipient + " was not answered in 15 s");
        finish(nullptr, true);
    });
}

// Guards `then` by component and run, so it too may capture a bare `this`.
void InitializeChatList::After(uint64_t run, double seconds, std::function<void()> then) {
    Platform::Handle<InitializeChatList> self(this);
    Foundation::PrimitiveGameManager::DelayCall(seconds, [self, run, then] {
        if (auto* s = self.Get(); s && s->Current(run)) then();
    });
}

// A whole conversation the device lacks, in pages of 20 from the oldest.
struct InitializeChatList::Fetch {
    uint64_t run = 0;
    std::string opponent;
    RequestToLoadOlderMessages request;
    ChatHistoryModel first;
    // Oldest first in a full download, newest first in a repair.
    std::vector<SocketChatMessageModel> gathered;
    // The id of the last message received, sent as the offset of the next page.
    std::string last;
    // Bounds the number of further pages together with counter, so a server that keeps answering
    // cannot hold the loop open for ever.
    int requestLimit = 0;
    int counter = 0;
    int wanted = 0;  // a repair: the unseen count
    // Stays 0 until Repair first finds the reversed copy missing.
    double copyDeadline = 0;
};

// The state sits in a shared Fetch, which the pending callbacks keep alive from one page to the
// next.
void InitializeChatList::AppendChatToCache(uint64_t run, const std::string& opponent) {
    auto f = std::make_shared<Fetch>();
    f->run = run;
    f->opponent = opponent;
    f->request.recipient = opponent;
    f->request.offset = "";
    f->request.direction = "next";
    f->request.limit = std::to_string(defaultLimit);
    ListChats(run, f->request, [this, f](const ChatHistoryModel* page, bool) {
        // A failure leaves arrangeEnd as it is and reloads nothing, yet still takes the
        // conversation off open_.
        if (!page) return EndConversation(f->run, f->opponent, false);
        if (page->chatMessages.empty()) return EndConversation(f->run, f->opponent, true);  // nothing to keep
        f->first = *page;
        f->gathered = page->chatMessages;
        f->last = f->gathered.back().id;
        // With 45 messages and pages of 20 this is 2, which allows three further pages. The
        // repeated offset message takes one place in each, so the gathered total goes 20, 39, 45
        // and paging stops after two.
        f->requestLimit = page->totalDocs / defaultLimit;
        NextAppendPage(f);
    });
}

void InitializeChatList::NextAppendPage(std::shared_ptr<Fetch> f) {
    if (int(f->gathered.size()) >= f->first.totalDocs || f->counter > f->requestLimit) return SetAndUpdateCache(f->run, f->first, f->gathered);
    ++f->counter;
    After(f->run, PagePauseSeconds, [this, f] {
        f->request.offset = f->last;
        ListChats(f->run, f->request, [this, f](const ChatHistoryModel* page, bool) {
            // The pages gathered so far are dropped, so a history cut short by a failure is not
            // stored.
            if (!page) return EndConversation(f->run, f->opponent, false);
            auto messages = page->chatMessages;
            DropOffset(messages, f->last);
            // Nothing came beyond the offset message, so the history ends here; what was gathered
            // is stored even if it falls short of totalDocs.
            if (messages.empty()) return SetAndUpdateCache(f->run, f->first, f->gathered);
            f->last = messages.back().id;
            f->gathered.insert(f->gathered.end(), messages.begin(), messages.end());
            NextAppendPage(f);
        });
    });
}

void InitializeChatList::SetAndUpdateCache(uint64_t run, const ChatHistoryModel& first, std::vector<SocketChatMessageModel> gathered) {
    ChatItemModel record(first.opponent, first.opponentName, std::nullopt, std::move(gathered));
    // The record is not stored yet, so the update works on the passed copy, and PutRecord then
    // stores it with name and cosmetics in place.
    record = UpdateNameCacheAndAvatar(std::move(record), true);
    chatManager_->PutRecord(std::move(record));
    EndConversation(run, first.opponent, true);
}

void InitializeChatList::FixCache(uint64_t run, int notSeenMessagesCount, const std::string& opponent) {
    fixingCache.emplace_back(opponent, Platform::UtcClock::Now());
    auto f = std::make_shared<Fetch>();
    f->run = run;
    f->opponent = opponent;
    f->wanted = notSeenMessagesCount;
    // One page has room for at least the unseen count: 35 unseen with a default of 20 ask for 35,
    // while 3 unseen ask for 20.
    const int pageSize = std::max(notSeenMessagesCount, int(defaultLimit));
    f->request.recipient = opponent;
    f->request.offset = "";
    f->request.direction = "previous";
    f->request.limit = std::to_string(pageSize);
    ListChats(run, f->request, [this, f, pageSize](const ChatHistoryModel* page, bool timedOut) {
        if (!page) {
            if (timedOut) RemoveFixing(f->opponent);
            return EndConversation(f->run, f->opponent, false);
        }
        if (page->chatMessages.empty()) return EndConversation(f->run, f->opponent, true);
        f->first = *page;
        f->gathered = page->chatMessages;  // newest first
        f->last = f->gathered.back().id;
        f->requestLimit = page->totalDocs / pageSize;
        NextFixPage(f);
    });
}

// Goes further back until the gathered messages hold as many unread incoming ones as the server
// counted, or the page allowance is spent.
void InitializeChatList::NextFixPage(std::shared_ptr<Fetch> f) {
    const size_t wanted = size_t(f->wanted);
    if (f->counter <= f->requestLimit && CountUnreadIncoming(f->gathered) < wanted) {
        ++f->counter;
        Platform::Debug::Log("All unseen messages not found.then call last defaultLimit smessages");
        // The whole history is at hand and still holds fewer unread messages than the server
        // reported, so further paging cannot help and the chat is downloaded again.
        if (int(f->gathered.size()) >= f->first.totalDocs) return Repair(f, true);
        After(f->run, PagePauseSeconds, [this, f] {
            f->request.offset = f->last;
            ListChats(f->run, f->request, [this, f](const ChatHistoryModel* page, bool timedOut) {
                if (!page) {
                    if (timedOut) RemoveFixing(f->opponent);
                    return EndConversation(f->run, f->opponent, false);
                }
                auto messages = page->chatMessages;
                DropOffset(messages, f->last);
                // No older messages exist, so the repair goes on with those already found.
                if (messages.empty()) return Repair(f, false);
                f->last = messages.back().id;
                f->gathered.insert(f->gathered.end(), messages.begin(), messages.end());
                NextFixPage(f);
            });
        });
        return;
    }
    Repair(f, false);
}

void InitializeChatList::Repair(std::shared_ptr<Fetch> f, bool conflict) {
    std::vector<SocketChatMessageModel> unread;
    std::copy_if(f->gathered.begin(), f->gathered.end(), std::back_inserter(unread), UnreadIncoming);
    // More unread messages than reported is a mismatch as well: 3 wanted but 5 found leads to a
    // full download.
    if (unread.size() > size_t(f->wanted)) conflict = true;
    if (conflict) {
        // ReCreateCache: fetched whole again; the new record replaces the stored one in place.
        LogValue("conflict", f->opponent);
        // ArrangeChatLists had listed this opponent as cached. open_ is not raised for the
        // download, because it closes the count that the repair opened.
        std::erase(cache, f->opponent);
        return AppendChatToCache(f->run, f->opponent);  // it ends this conversation
    }
    if (!reverseCaches.count(f->opponent)) {
        // The newest-first copy is still being made: look again next frame.
        const double now = Platform::Loop::Main().UnscaledTime();
        // The first pass sets the deadline and later ones compare with it, so a copy task that
        // failed cannot keep the run open without end.
        if (f->copyDeadline <= 0) f->copyDeadline = now + HistoryTimeoutSeconds;
        else if (now > f->copyDeadline) return EndConversation(f->run, f->opponent, false);
        return After(f->run, 0, [this, f, conflict] { Repair(f, conflict); });
    }
    // Looked up only now, since the chat list may have changed during the requests and waits.
    ChatItemModel* record = chatManager_->Find(f->opponent);
    if (!record) return EndConversation(f->run, f->opponent, false);
    const auto& copy = reverseCaches[f->opponent];
    std::vector<std::string> readAgain;
    // Oldest first, so each lands at its place and the last message stays the newest.
    for (auto it = unread.rbegin(); it != unread.rend(); ++it) {
        auto stored = std::find_if(copy.begin(), copy.end(), [&](const auto& m) { return m.id == it->id; });
        // Three cases: a message missing from the copy is added, one stored as read is reported to
        // the server as read again, and one stored as unread is left alone.
        if (stored == copy.end()) record->AddMessage(*it);
        else if (stored->isRead) readAgain.push_back(it->id);
    }
    if (!readAgain.empty())
        if (auto server = Foundation::ServiceLocator::TryFind<Features::Social::SocialServerManager>())
            server->ReadChats(nullptr, LogFailure, readAgain);
    // Stable, so messages that compare equal keep their order. lastMessage has to be taken after
    // the sort.
    std::stable_sort(record->messages.begin(), record->messages.end(), Features::Social::SentBefore);
    if (!record->messages.empty()) record->lastMessage = record->messages.back();
    chatManager_->UpdateChatListCache();
    EndConversation(f->run, f->opponent, true);
}

// Takes the messages by value, so the task reverses its own copy while the stored record may go on
// changing. Repair looks for the result in reverseCaches.
void InitializeChatList::ReverseCache(uint64_t run, const std::string& opponent, std::vector<SocketChatMessageModel> messages) {
    Platform::Handle<InitializeChatList> self(this);
    Platform::Tasks::Run([messages = std::move(messages)]() mutable {
        std::reverse(messages.begin(), messages.end());
        return messages;
    }).Then([self, run, opponent](const Platform::Task<std::vector<SocketChatMessageModel>>& task) {
        auto* s = self.Get();
        // A failed task stores nothing, and Repair then gives up at its deadline.
        if (!s || !s->Current(run) || !task.IsSucceeded()) return;
        s->reverseCaches[opponent] = task.Get();
        Platform::Debug::Log("cache reversed => " + opponent);
    });
}

// Copies name and cosmetics from the opponent's summary entry; without an entry the record comes
// back unchanged. itsNewCache chooses what is edited: the passed record when true, the stored one
// when false, where the passed copy mainly supplies the id.
ChatItemModel InitializeChatList::UpdateNameCacheAndAvatar(ChatItemModel record, bool itsNewCache) {
    auto entry = std::find_if(chatSummary.conversations.begin(), chatSummary.conversations.end(),
                              [&](const SummeryItem& s) { return s.sender.id == record.chatId; });
    if (entry == chatSummary.conversations.end()) return record;
    ChatItemModel* target = itsNewCache ? &record : chatManager_->Find(record.chatId);
    if (!target) return record;
    bool changed = false;
    if (target->opponnentProfileName != entry->sender.profileName) {
        target->opponnentProfileName = entry->sender.profileName;
        changed = true;
    }
    const auto& c = entry->sender.CosmeticProfileDataModel;
    auto& own = target->cosmeticProfileDataModel;
    if (own.avatarId != c.avatarId || own.frameId != c.frameId || own.namePlaqueId != c.namePlaqueId || own.profileName != c.profileName) {
        own = c;
        changed = true;
    }
    // The store is updated only on a real change; a new record reaches it through PutRecord
    // instead.
    if (!itsNewCache && changed) chatManager_->UpdateChatListCache();
    return itsNewCache ? record : *target;
}

void InitializeChatList::CheckInitializeWillBeCompelete(const std::string& opponent) {
    Platform::Debug::Log(std::string(Prefix) + "CheckInitializeWillBeCompelete ");
    Platform::Debug::Log(std::string(Prefix) + "arrangeEnd " + std::to_string(arrangeEnd));
    Platform::Debug::Log(std::string(Prefix) + "itemCount " + std::to_string(itemCount));
    // The repair mark goes first, so the reload callback no longer finds this opponent in
    // fixingCache.
    RemoveFixing(opponent);
    auto socket = socketManager_.lock();
    // Runs after each finished conversation, so the visible list fills step by step instead of
    // waiting for the whole run.
    if (socket && socket->Connected() && reloadChatList) reloadChatList();
}

// Has to be reached once for each raise of open_: a missed call would keep the run open, and an
// extra one could end it early.
void InitializeChatList::EndConversation(uint64_t run, const std::string& opponent, bool finished) {
    if (!Current(run)) return;
    if (finished) {
        ++arrangeEnd;
        CheckInitializeWillBeCompelete(opponent);
    }
    // Unfinished conversations count down too. With two downloads the first end leaves 1 and the
    // second 0, which ends the run once ArrangeChatLists has set arranged_.
    if (--open_ <= 0 && arranged_) EndRun(run);
}

void InitializeChatList::EndRun(uint64_t run) {
    if (!Current(run)) return;
    // Cleared before the Execute below, which would otherwise only set rerun_ again.
    running_ = false;
    // Counts runs ended by a failure as well.
    ++runsFinished_;
    if (rerun_) {
        rerun_ = false;
        Execute();
    }
}

}  // namespace Features::LayerThree::Social
