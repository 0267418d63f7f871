/*
 * Builds the friends tab from three server lists and ranks the same friends on a leaderboard.
 * Execute starts a numbered build and asks for requests, friends and recent playmates; Reply
 * collects them in pending_ and, once all three are in, merges them into dataList_, from which
 * SetupFriendTab makes the rows. Finish then tells the waiting callers. Sections, search and pins
 * work on the row widgets afterwards, and pins and friend ids are stored through SocialData. The
 * leaderboard asks for the friends list itself and falls back on the tab's dataList_ when it gets
 * none.
 */
#include "meta/social/FriendsTab.h"

#include <algorithm>
#include <set>

#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/engagement/hud/MetaHUD.h"
#include "meta/social/FriendRequestButtons.h"
#include "meta/social/FriendsTabSections.h"
#include "meta/social/Popup_Profile.h"
#include "meta/social/SocialData.h"
#include "meta/social/SocialPopups.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/TweenRunner.h"
#include "ui/LoadingOverlay.h"
#include "ui/ToastController.h"

namespace Features::Social {

using Platform::Ui::Button;
using Platform::Ui::Image;
using Platform::Ui::Text;
using Platform::Ui::Widget;
namespace Fields = Foundation::DataFields;

namespace {

constexpr const char* Tag = "[CreateFriendsTab]: ";

// The kinds of list given to services.list; the same numbers mark in Build::completed which
// replies have come.
enum Service { GetFriendRequests = 0, GetFriendsFromServer = 1, GetRecentlyPlaymate = 2 };

// Each byte goes through unsigned char because std::tolower is undefined for negative values,
// which bytes of Persian text can be where char is signed.
std::string Lower(std::string text) {
    // Persian letters have no case; only ASCII letters change.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A record without a time counts as 0, so it comes last in the newest-first orders.
int64_t CreatedOf(const SocialUsersDataStructure& r) { return r.createdTime.unixSeconds.value_or(0); }

void Toast(const std::string& text, float seconds) {
    if (auto toasts = ToastController::Find()) toasts->FireToast(text, seconds);
}

// State texts and the colour and sprite index, by presence.
struct StateLook {
    const char* text;
    // Position in StateColors and StateSprites, not the number of the enum value.
    int index;
};
// Any state other than online and ingame, including an unexpected value, is shown as offline.
StateLook LookOf(OnlineStateType state) {
    switch (state) {
    case OnlineStateType::online: return {"آنلاین", 0};
    case OnlineStateType::ingame: return {"درحال بازی", 2};
    default: return {"آفلاین", 1};
    }
}
// Both arrays share one order: online, offline, in game. Change them together with the indexes in
// LookOf.
const Platform::Ui::Color StateColors[3] = {{0.2f, 0.8f, 0.3f, 1}, {0.6f, 0.6f, 0.6f, 1}, {1.0f, 0.7f, 0.1f, 1}};
const char* const StateSprites[3] = {"state_online", "state_offline", "state_ingame"};

}  // namespace

std::string FriendTabItemTypeName(FriendTabItemType type) {
    switch (type) {
    case FriendTabItemType::requests: return "requests";
    case FriendTabItemType::friend_: return "friend";
    case FriendTabItemType::playMate: return "playMate";
    case FriendTabItemType::requestEmpty: return "requestEmpty";
    case FriendTabItemType::friendEmpty: return "friendEmpty";
    case FriendTabItemType::playMateEmpty: return "playMateEmpty";
    }
    // Reached only by a value outside the enum.
    return "";
}

// Turns server records into row data of one kind. Pinned players come first, the later record
// ahead of the earlier: with B and D pinned, A, B, C, D comes out as D, B, A, C.
std::vector<FriendTabItemInfo> Mapper(const std::vector<SocialUsersDataStructure>& records, FriendTabItemType kind,
                                      const std::vector<int>& pinned) {
    std::vector<FriendTabItemInfo> out;
    for (const auto& r : records) {
        FriendTabItemInfo item;
        item.Type = kind;
        // Id belongs to the record and is what answering a request sends; UserId is the player's
        // and is used for pins, profiles and finding rows.
        item.Id = r.id;
        item.UserId = r.profile.ID;
        item.Pinned = SocialData::Holds(pinned, r.profile.ID);
        // The range check comes before the cast, so a status outside 0 to 2 leaves the item's
        // default state.
        if (kind == FriendTabItemType::friend_ && r.status >= 0 && r.status <= 2) item.State = OnlineStateType(r.status);
        item.ProfileDataStructure.profileName = r.profile.ProfileName;
        item.ProfileDataStructure.CosmeticProfileDataModel = r.profile.CosmeticProfileDataModel;
        if (item.Pinned) out.insert(out.begin(), std::move(item));
        else out.push_back(std::move(item));
    }
    // The pinned ones were put in front one by one: reverse order, then the rest in order.
    return out;
}

// Groups friends by status in the order 1, 2, 0, newest first inside a group. Statuses 0, 2, 1, 1
// created at 50, 40, 10, 30 come out as 1 (30), 1 (10), 2 (40), 0 (50). A record with another
// status falls in no group and is left out of the result.
std::vector<SocialUsersDataStructure> SortFriends(const std::vector<SocialUsersDataStructure>& records) {
    std::vector<SocialUsersDataStructure> out;
    for (int status : {1, 2, 0}) {
        std::vector<SocialUsersDataStructure> group;
        for (const auto& r : records)
            if (r.status == status) group.push_back(r);
        // Stable, so records with equal times keep the server's order.
        std::stable_sort(group.begin(), group.end(), [](const auto& a, const auto& b) { return CreatedOf(a) > CreatedOf(b); });
        out.insert(out.end(), group.begin(), group.end());
    }
    return out;
}

// ---- a row ----

SetupFriendTabItem::SetupFriendTabItem(std::string name, CreateFriendsTab& tab) : Widget(std::move(name)), tab_(tab) {
    avatar_ = &Add<Image>("Avatar");
    profileName_ = &Add<Text>("ProfileName");
    profileName_->rightToLeft = true;
    state_ = &Add<Text>("State");
    stateImage_ = &Add<Image>("StateImage");
    pinMark_ = &Add<Widget>("PinMark");
    acceptIgnore_ = &Add<Widget>("AcceptIgnore");
    accept_ = &acceptIgnore_->Add<Button>("Accept");
    ignore_ = &acceptIgnore_->Add<Button>("Ignore");
    cancel_ = &Add<Button>("CancelFriendship");
    friendRequest_ = &Add<FriendRequestPresenter>("FriendRequest");
    privateChat_ = &Add<Button>("PrivateChat");
    viewMore_ = &Add<Widget>("ViewMore");
    row_ = &Add<Button>("Row");
    // The parts that depend on the row's kind or on edit mode start hidden; Execute and the edit
    // mode turn on what a row needs.
    for (Widget* w : {static_cast<Widget*>(state_), static_cast<Widget*>(stateImage_), pinMark_, acceptIgnore_,
                      static_cast<Widget*>(cancel_), static_cast<Widget*>(friendRequest_), static_cast<Widget*>(privateChat_), viewMore_})
        w->SetActive(false);
    cancel_->onClick.AddListener([this] { RemoveFriend(); });
    accept_->onClick.AddListener([this] { tab_.AnswerRequest(*this, "Accept"); });
    ignore_->onClick.AddListener([this] { tab_.AnswerRequest(*this, "Ignore"); });
    // A handler in onRowPressed replaces the whole default click, including its check against
    // quick repeated taps.
    row_->onClick.AddListener([this] {
        if (tab_.onRowPressed) tab_.onRowPressed(*this);
        else OnItemClick();
    });
}

// Fills a newly built row. The state text and image are only switched on here, for friends; other
// kinds rely on the constructor having hidden them.
void SetupFriendTabItem::Execute(const FriendTabItemInfo& item, int siblingIndex) {
    item_ = item;
    siblingIndex_ = siblingIndex;
    const bool isFriend = item.Type == FriendTabItemType::friend_;
    pinMark_->SetActive(isFriend && item.Pinned);
    privateChat_->SetActive(isFriend);
    const auto& c = item.ProfileDataStructure.CosmeticProfileDataModel;
    avatar_->spriteId = c.avatarId;
    profileName_->SetText(item.ProfileDataStructure.profileName);
    if (isFriend) {
        const StateLook look = LookOf(item.State);
        state_->SetActive(true);
        stateImage_->SetActive(true);
        state_->SetText(look.text);
        state_->color = StateColors[look.index];
        stateImage_->spriteId = StateSprites[look.index];
    }
    acceptIgnore_->SetActive(item.Type == FriendTabItemType::requests);
    friendRequest_->SetActive(false);
    // The request button keeps its own copy of the data, because its click hands on what it holds
    // and does not look at the row.
    if (item.Type == FriendTabItemType::playMate) {
        friendRequest_->SetPlayerId(std::to_string(item.Id));
        friendRequest_->SetProfileDataStructure(item.ProfileDataStructure);
        friendRequest_->ActivateSendFriendRequest();
    }
}

// Changes only this row's data and mark. PinUnpin moves the row and updates the stored pins.
void SetupFriendTabItem::SetPinned(bool on) {
    item_.Pinned = on;
    pinMark_->SetActive(on);
}

// Only opens the cancelling popup with the friend's data; the row itself stays where it is.
void SetupFriendTabItem::RemoveFriend() {
    if (auto* popup = OpenSocialPopup<Popup_CancelFriendShip>()) {
        popup->Setup(item_.ProfileDataStructure, nullptr);
        popup->SetPlayerId(item_.Id);
    }
}

void SetupFriendTabItem::ActivateCancelFriendshipRequestBtn() { cancel_->SetActive(true); }
void SetupFriendTabItem::DeactivateCancelFriendshipRequestBtn() { cancel_->SetActive(false); }

void SetupFriendTabItem::OnItemClick() {
    const double now = Platform::Loop::Main().Time();
    // The time is still empty before the first tap, so that one passes. A refused tap does not
    // move the stored time, so tapping on and on does not lengthen the wait: the next tap counts
    // TapIntervalSeconds after the last accepted one.
    if (lastClickedRowTick_ && now - *lastClickedRowTick_ < TapIntervalSeconds) {
        Platform::Debug::Log("not allowed to click again => " + std::to_string(now) + " - " + std::to_string(*lastClickedRowTick_) +
                             " = " + std::to_string(now - *lastClickedRowTick_));
        return;
    }
    lastClickedRowTick_ = now;
    tab_.OpenProfile(item_.UserId, item_.Type);
}

// ---- the tab ----

struct CreateFriendsTab::Build {
    // One round of the three list requests. Replies carry this number, so those of a replaced
    // round can be told apart.
    int number = 0;
    std::set<int> completed;
    // The friends are kept twice: `friends` sorted for the rows, `friendsReply` whole and in the
    // server's order for updateCacheNameAndAvatar.
    std::vector<SocialUsersDataStructure> requests, friends, playmates, friendsReply;
};

namespace {
// The tab built last, for callers that hold no pointer to it; null when there is none.
CreateFriendsTab* currentTab = nullptr;
}

CreateFriendsTab* CreateFriendsTab::Current() { return currentTab; }

CreateFriendsTab::~CreateFriendsTab() {
    // Only the current tab clears the pointer. If a new tab is built before the old one is
    // destroyed, the new one stays current.
    if (currentTab == this) currentTab = nullptr;
}

// Without a tab the callback runs at once with false, so a caller waiting for the end is not left
// hanging.
void RefreshFriendTab(std::function<void(bool)> ended) {
    if (auto* tab = CreateFriendsTab::Current()) return tab->Execute(std::move(ended));
    if (ended) ended(false);
}

CreateFriendsTab::CreateFriendsTab(std::string name, FriendsTabServices s) : Widget(std::move(name)), services(std::move(s)) {
    currentTab = this;
    error_ = &Add<Widget>("ErrorObject");
    error_->SetActive(false);
    noRequests_ = &Add<Widget>("NoRequests");
    counter_ = &Add<Widget>("Counter");
    counterText_ = &counter_->Add<Text>("Count");
    counter_->SetActive(false);
    startEditing_ = &Add<Button>("StartEditing");
    startEditing_->onClick.AddListener([this] { EnableEditingFriendMode(); });
    finishEditing_ = &Add<Button>("FinishEditing");
    finishEditing_->onClick.AddListener([this] { DisableEditingFriendMode(); });
    finishEditing_->SetActive(false);
    search_ = &Add<Platform::Ui::InputField>("Search");
    search_->onValueChanged.AddListener([this](const std::string& text) { SearchPlayerForPlayer(text); });
    items_ = &Add<Widget>("Items");
    auto& addFriend = Add<Widget>("AddFriend");
    addFriend.Add<SearchFriendPresenter>("SearchFriendPresenter");
    addFriend.Add<NewFriendBtn>("NewFriendBtn");
    addFriend.Add<NewFriendTooltipBtn>("NewFriendTooltipBtn");
    // Indexed by the same number as subTabs_, so each of the SubTabCount tabs needs its view here,
    // in the same order.
    subViews_ = {items_, &addFriend};
    auto& nav = Add<Widget>("NavBar");
    for (int i = 0; i < SubTabCount; ++i) {
        auto& tab = nav.Add<Button>("Tab" + std::to_string(i));
        tab.Add<Image>("Sprite", i == 0 ? SubTabSelected : SubTabUnselected);
        tab.onClick.AddListener([this, i] { OnFriendNavBarItemClick(i); });
        subTabs_.push_back(&tab);
    }
    // Matches the first tab being drawn as selected above: the list shows and the add-friend view
    // is hidden.
    addFriend.SetActive(false);
    // Headers and row containers are siblings, added in the order the sections are meant to
    // follow. Since the rows live in their own containers, a rebuild can destroy them and leave
    // the headers in place.
    requestsHeader_ = &items_->Add<SetupSocialPart>("SetupSocialPart");
    requestsHeader_->Execute({FriendTabItemType::requests, "درخواست‌های دوستی", 10});
    requests_ = &items_->Add<Widget>("Requests");
    friendsHeader_ = &items_->Add<SetupSocialPart>("SetupSocialPart");
    friendsHeader_->Execute({FriendTabItemType::friend_, "دوستان", 10});
    friends_ = &items_->Add<Widget>("Friends");
    playmatesHeader_ = &items_->Add<SetupSocialPart>("SetupSocialPart");
    playmatesHeader_->Execute({FriendTabItemType::playMate, "هم‌بازی‌های اخیر", 10});
    playmates_ = &items_->Add<Widget>("Playmates");
    requestsHeader_->Refresh().onClick.AddListener([this] { Execute(); });
}

// Leads any item type to its section's header through SectionOf; what is neither requests nor
// playmates belongs to the friends.
SetupSocialPart& CreateFriendsTab::Header(FriendTabItemType type) const {
    switch (SectionOf(type)) {
    case Identifier_ExpandCollapseListBtn::requests: return *requestsHeader_;
    case Identifier_ExpandCollapseListBtn::playMate: return *playmatesHeader_;
    default: return *friendsHeader_;
    }
}

void CreateFriendsTab::ResetSearchPlayerInput() {
    searchNameCacheData_.clear();
    search_->SetTextWithoutNotify("");
}

// Puts the kept filter back in the box, on pausing and resuming alike. The text is set without a
// notification, so the filter has to be applied by hand. The box gets the lower-case form, which
// is the one that is kept.
void CreateFriendsTab::OnApplicationPause(bool) {
    if (searchNameCacheData_.empty()) return;
    search_->SetTextWithoutNotify(searchNameCacheData_);
    ApplyFilter();
}

// Subscribes once, then builds. If the socket service is not there yet, socketMessage_ stays empty
// and a later Start tries again. Each CreateFriendsTabDto message rebuilds the tab.
void CreateFriendsTab::Start() {
    if (!socketMessage_)
        if (auto socket = Foundation::ServiceLocator::TryFind<SocketIOManager>()) {
            socketMessage_ = socket->AddOnSocketMessage("CreateFriendsTab", "Execute", [this](const CreateFriendsTabDto&) { Execute(); });
            Platform::Debug::Log("CreateFriendsTab : OnSocketMessage Filled");
        }
    Execute();
}

// Starts a new build and drops the one in progress. If Execute(a) is followed by Execute(b) before
// the first ends, replies to build 1 are ignored, and both a and b get the result of build 2.
void CreateFriendsTab::Execute(Ended ended) {
    if (ended) waiting_.push_back(std::move(ended));
    error_->SetActive(false);
    DisableEditingFriendMode();
    // A newer build replaces one still waiting: its callbacks wait for this one's end.
    const int number = ++buildNumber_;
    // Set before the lists are requested, so a reply that comes during the call itself already
    // finds its build.
    pending_ = std::make_unique<Build>();
    pending_->number = number;
    std::weak_ptr<void> alive = LifeToken();
    for (int kind : {GetFriendRequests, GetFriendsFromServer, GetRecentlyPlaymate}) {
        const bool sent = services.list && services.list(
                                               kind,
                                               [this, alive, number, kind](const FriendsTabServices::Records& records) {
                                                   if (!alive.expired()) Reply(number, kind, records);
                                               },
                                               [this, alive, number] {
                                                   if (!alive.expired()) Fail(number);
                                               });
        // One list that can't be requested ends the whole build. Replies to lists already
        // requested then find no pending build and are ignored.
        if (!sent) {
            Platform::Debug::LogError(std::string(Tag) + "no social server service");
            return Fail(number);
        }
    }
}

// Takes the records by value because it sorts them and moves them into the build.
void CreateFriendsTab::Reply(int number, int kind, std::vector<SocialUsersDataStructure> records) {
    if (!pending_ || pending_->number != number) return;  // an older build's reply, or the build ended
    Build& b = *pending_;
    // Counts each kind once; a second reply of the same kind changes nothing.
    if (!b.completed.insert(kind).second) return;
    switch (kind) {
    case GetFriendRequests:
        std::stable_sort(records.begin(), records.end(), [](const auto& x, const auto& y) { return CreatedOf(x) > CreatedOf(y); });
        b.requests = std::move(records);
        break;
    case GetFriendsFromServer: {
        // Every friend, whatever his state, is a friend to the other screens; pins of players
        // who are no longer friends are dropped so they do not hold a place.
        std::vector<int> ids;
        for (const auto& r : records)
            if (!SocialData::Holds(ids, r.profile.ID)) ids.push_back(r.profile.ID);
        SocialData::Write<Fields::Friends>(ids);
        // Keeps the pins that are still friends, in their order and without repeats. With friends
        // 5 and 7, the pins 7, 9, 7 become just 7, which also frees places under the pin limit.
        // The list is written only when it changed.
        auto pins = SocialData::Read<Fields::PinnedPlayer>();
        std::vector<int> kept;
        for (int p : pins)
            if (SocialData::Holds(ids, p) && !SocialData::Holds(kept, p)) kept.push_back(p);
        if (kept != pins) SocialData::Write<Fields::PinnedPlayer>(kept);
        // The sorted copy has to be made before the next line moves the records away.
        b.friends = SortFriends(records);
        b.friendsReply = std::move(records);
        // Called as soon as the friends are in, without waiting for the other two lists, so it can
        // run even in a build that later fails.
        if (onFriends) onFriends(b.friends);
        break;
    }
    default: b.playmates = std::move(records); break;
    }
    // Three is the number of kinds in Service; a further list would have to raise it too.
    if (b.completed.size() < 3) return;
    try {
        const int64_t me = SocialData::OwnId();
        std::vector<SocialUsersDataStructure> playmates;
        // Recent playmates leave out the player himself and those already in the friends section,
        // so nobody gets a friend request button beside his friend row. This needs the friends
        // list, which is why it waits for all three replies.
        for (const auto& r : b.playmates) {
            const bool isFriend = std::any_of(b.friends.begin(), b.friends.end(), [&](const auto& f) { return f.profile.ID == r.profile.ID; });
            if (r.profile.ID != me && !isFriend) playmates.push_back(r);
        }
        const auto pins = SocialData::Read<Fields::PinnedPlayer>();
        dataList_.clear();
        // The section order is fixed here, and each list's kind is told by its address.
        for (auto* part : {&b.requests, &b.friends, &playmates}) {
            const FriendTabItemType kind = part == &b.requests  ? FriendTabItemType::requests
                                           : part == &b.friends ? FriendTabItemType::friend_
                                                                : FriendTabItemType::playMate;
            auto mapped = Mapper(*part, kind, pins);
            dataList_.insert(dataList_.end(), mapped.begin(), mapped.end());
        }
        noRequests_->SetActive(b.requests.empty());
        SetupFriendTab();
        itemSetupped_ = true;
        if (updateCacheNameAndAvatar) updateCacheNameAndAvatar(b.friendsReply);
        // Finish destroys the build that b refers to, so b must not be used after this call.
        Finish(true);
    } catch (const std::exception& e) {
        Platform::Debug::LogError(std::string(Tag) + "CreateFriendsTab error : " + e.what());
        Finish(false);
    }
}

// A failure of any one list ends the build for all three; whatever arrives later is dropped by the
// same number check.
void CreateFriendsTab::Fail(int number) {
    if (!pending_ || pending_->number != number) return;
    // The rows of the last good build stay; the error object until one build has succeeded.
    if (!itemSetupped_) error_->SetActive(true);
    else Toast(ConnectionErrorToast, 3);
    Finish(false);
}

// Ends the build and reports its result. Waiting callers hear once, while the listeners in
// CreateFriendTabEnded are told at each end.
void CreateFriendsTab::Finish(bool success) {
    pending_.reset();
    // The callbacks are moved out before they run. One that calls Execute again adds to an empty
    // waiting_ and starts a build of its own, without disturbing this loop.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& w : waiting)
        if (w) w(success);
    // Works on a copy, so a listener may add or remove listeners while being called.
    auto listeners = CreateFriendTabEnded;
    for (auto& l : listeners)
        if (l) l(success);
}

void CreateFriendsTab::SetupFriendTab() {
    for (Widget* parent : {requests_, friends_, playmates_}) parent->DestroyChildren();
    // Holds plain pointers to the rows just destroyed, so it is emptied before new ones are made.
    rows_.clear();
    int requests = 0;
    for (const auto& item : dataList_) {
        Widget* parent = item.Type == FriendTabItemType::requests ? requests_ : item.Type == FriendTabItemType::friend_ ? friends_ : playmates_;
        if (item.Type == FriendTabItemType::requests) ++requests;
        auto& row = parent->Add<SetupFriendTabItem>("FriendTabItem", *this);
        // The index counts from 0 within the row's own section: the third friend gets 2. View-more
        // rows do not disturb it because SetupSections adds them later.
        row.Execute(item, int(parent->ChildCount()) - 1);
        rows_.push_back(&row);
    }
    counter_->SetActive(requests > 0);
    if (requests > 0) counterText_->SetText(std::to_string(requests));
    // Must come before ApplyFilter, which reads the limit and view-more row of each section.
    SetupSections();
    ApplyFilter();
}

// Hands each section its rows and limit, and adds a view-more row where the rows exceed the limit.
// With 13 rows and a capacity of 10, that row stands at index 10, after rows 0 to 9 and before the
// other three. Exactly 10 rows need none.
void CreateFriendsTab::SetupSections() {
    for (auto type : {FriendTabItemType::requests, FriendTabItemType::friend_, FriendTabItemType::playMate}) {
        SetupSocialPart& header = Header(type);
        ExpandCollapseListBtn& section = header.ExpandCollapse();
        const auto rows = RowsOf(type);
        section.items.assign(rows.begin(), rows.end());
        section.limit = header.Capacity();
        // The previous view-more row was a child of the container and went with its rows, so the
        // old pointer is dropped.
        section.viewMore = nullptr;
        if (int(rows.size()) <= section.limit) continue;
        Widget* parent = rows.front()->Parent();
        auto& more = parent->Add<ViewMoreFriendBtn>("ViewMoreFriendBtn", type);
        MoveToSiblingIndex(more, size_t(section.limit));
        more.Start();
    }
}

// Reads the container's children, not rows_, so the result follows the order on screen after
// pinning. The cast skips the view-more row, which is in the same container.
std::vector<SetupFriendTabItem*> CreateFriendsTab::RowsOf(FriendTabItemType type) const {
    const Widget* parent = type == FriendTabItemType::requests ? requests_ : type == FriendTabItemType::friend_ ? friends_ : playmates_;
    std::vector<SetupFriendTabItem*> out;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (auto* row = dynamic_cast<SetupFriendTabItem*>(&parent->Child(i))) out.push_back(row);
    return out;
}

// Searches the friends section only; null when the player has no row there.
SetupFriendTabItem* CreateFriendsTab::RowOf(int64_t userId) const {
    for (auto* row : RowsOf(FriendTabItemType::friend_))
        if (row->UserId() == userId) return row;
    return nullptr;
}

void CreateFriendsTab::DisableEditFriendsOnOtherNavBarTabs(int index) {
    // Tab 0 is the list itself, where editing may go on.
    if (index != 0) DisableEditingFriendMode();
}

// Removes the rows and the sections' pointers to them. dataList_ stays, so the leaderboard can
// still fall back on it.
void CreateFriendsTab::DestroyAllFriendsTab() {
    for (auto* row : rows_)
        if (row->Parent()) row->Parent()->DestroyChild(*row);
    rows_.clear();
    for (auto type : {FriendTabItemType::requests, FriendTabItemType::friend_, FriendTabItemType::playMate})
        Header(type).ExpandCollapse().items.clear();
}

void CreateFriendsTab::OnFriendNavBarItemClick(int index) {
    DisableEditFriendsOnOtherNavBarTabs(index);
    for (size_t i = 0; i < subTabs_.size(); ++i) {
        subTabs_[i]->Find<Image>("Sprite")->spriteId = int(i) == index ? SubTabSelected : SubTabUnselected;
        subViews_[i]->SetActive(int(i) == index);
    }
    // The box is emptied without a notification; the next call then clears the kept filter and
    // shows the rows again.
    search_->SetTextWithoutNotify("");
    SearchPlayerForPlayer("");
}

void CreateFriendsTab::ResetTab() { OnFriendNavBarItemClick(0); }

void CreateFriendsTab::EnableEditingFriendMode() {
    editMode_ = true;
    finishEditing_->SetActive(true);
    startEditing_->SetActive(false);
    Platform::Debug::Log("this is count of item in friend list " + std::to_string(rows_.size()));
    // Only existing friend rows get the button. New rows start without it, in line with Execute
    // leaving edit mode when a build starts.
    for (auto* row : RowsOf(FriendTabItemType::friend_)) row->ActivateCancelFriendshipRequestBtn();
}

void CreateFriendsTab::DisableEditingFriendMode() {
    editMode_ = false;
    finishEditing_->SetActive(false);
    startEditing_->SetActive(true);
    for (auto* row : RowsOf(FriendTabItemType::friend_)) row->DeactivateCancelFriendshipRequestBtn();
}

void CreateFriendsTab::SearchPlayerForPlayer(const std::string& searchName) {
    searchNameCacheData_ = Lower(searchName);
    ApplyFilter();
}

void CreateFriendsTab::ApplyFilter() {
    // A filter shows every match; without one a section shows its first `limit` rows while
    // expanded, and its view-more row stands for the rest.
    const bool filtering = !searchNameCacheData_.empty();
    for (auto type : {FriendTabItemType::requests, FriendTabItemType::friend_, FriendTabItemType::playMate}) {
        const ExpandCollapseListBtn& section = Header(type).ExpandCollapse();
        const auto rows = RowsOf(type);
        for (size_t i = 0; i < rows.size(); ++i) {
            // The index counts rows alone, as RowsOf skips the view-more row. With 13 rows and a
            // limit of 10, an expanded section shows 0 to 9 and a collapsed one none; with a
            // filter all 13 are tested, even when collapsed.
            const bool shown = filtering || (section.Extend() && int(i) < section.limit);
            // An empty filter is found at position 0 of any name, so without a search only the
            // limit decides.
            rows[i]->SetActive(shown && Lower(rows[i]->GetName()).find(searchNameCacheData_) != std::string::npos);
        }
        if (section.viewMore) section.viewMore->SetActive(!filtering && section.Extend());
    }
}

// Toggles a friend's pin by moving the existing row and updating the stored list, without a
// rebuild. The next build orders the rows afresh from the stored pins.
void CreateFriendsTab::PinUnpin(int64_t userId) {
    SetupFriendTabItem* row = RowOf(userId);
    if (!row) {
        Platform::Debug::LogWarning(std::string(Tag) + "no friend row of player " + std::to_string(userId) + " to pin");
        return;
    }
    if (row->Pinned()) {
        row->SetAsLastSibling();  // to the end of the friends section
        row->SetPinned(false);
        SocialData::RemoveAll<Fields::PinnedPlayer>(userId);
        return;
    }
    // Counts the stored pins, not the rows. The check stands after the unpin branch, so a pin can
    // still be removed when the limit is reached.
    if (int(SocialData::Read<Fields::PinnedPlayer>().size()) >= maximumPinedPlayersCount) {
        Toast(PinLimitToast, 3);
        return;
    }
    // To the front: every other row goes behind it, in order.
    std::vector<Widget*> others;
    // Collected first, because moving children while walking them would shift the indexes. Pinning
    // C in A, B, C sends A behind to give B, C, A, then B to give C, A, B.
    for (size_t i = 0; i < friends_->ChildCount(); ++i)
        if (&friends_->Child(i) != row) others.push_back(&friends_->Child(i));
    for (Widget* w : others) w->SetAsLastSibling();
    row->SetPinned(true);
    SocialData::AddOnce<Fields::PinnedPlayer>(userId);
}

// False means the service is missing and neither callback will run; true means the request was
// handed over. Any kind other than the first two reads the recent playmates.
bool FriendsTabServices::DefaultList(int kind, std::function<void(const Records&)> done, std::function<void()> failed) {
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    if (!social) return false;
    if (kind == GetFriendRequests) social->GetFriendRequests(done, failed);
    else if (kind == GetFriendsFromServer) social->GetFriendsFromServer(done, failed);
    else social->GetRecentlyPlaymate(done, failed);
    return true;
}

// Sends the player's answer to a friendship request. Without the service, or with a type other
// than the two, it returns before the overlay is shown or the buttons are locked.
void CreateFriendsTab::AnswerRequest(SetupFriendTabItem& row, const std::string& type) {
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    if (!social || (type != "Accept" && type != "Ignore")) return;
    auto overlay = LoadingOverlay::Find();
    const auto holder = overlay ? overlay->StartShowingLoadingOverlay() : LoadingOverlay::HolderToken(0);
    // Each way the answer can end calls this, success or failure, so the overlay hold taken above
    // is given back.
    auto hide = [overlay, holder] {
        if (overlay) overlay->StopShowingLoadingOverlay(holder);
    };
    // Both buttons of the row stay off for a while, whatever the server answers.
    row.AcceptButton().interactable = false;
    row.IgnoreButton().interactable = false;
    std::weak_ptr<void> rowAlive = row.LifeToken();
    SetupFriendTabItem* rowPtr = &row;
    // The unlock follows the clock, not the reply. A rebuild may have destroyed the row by then,
    // so its life token is checked before the pointer is used.
    Platform::Ui::TweenRunner::Main().DelayedCall(answerButtonsLockSeconds, [rowAlive, rowPtr] {
        if (rowAlive.expired()) return;
        rowPtr->AcceptButton().interactable = true;
        rowPtr->IgnoreButton().interactable = true;
    });
    std::weak_ptr<void> alive = LifeToken();
    const std::string requestId = std::to_string(row.Item().Id);
    auto failed = [hide] {
        hide();
        Toast(ConnectionErrorToast, 3);
    };
    if (type == "Accept") {
        social->AcceptFriendRequest(
            [this, alive, hide](const SocialUsersDataStructure& accepted) {
                // Stored even if the tab is gone, so other screens know the new friend without
                // waiting for the next friends reply. Only the rebuild below needs the tab.
                SocialData::AddOnce<Fields::Friends>(accepted.profile.ID);
                hide();
                if (!alive.expired()) Execute();
            },
            failed, requestId);
    } else {
        social->IgnoreFriendRequest(
            [this, alive, hide, rowAlive, rowPtr] {
                // Takes the row away at once, ahead of the rebuild. Another build may already have
                // destroyed it, hence the check.
                if (!rowAlive.expired() && rowPtr->Parent()) rowPtr->Parent()->DestroyChild(*rowPtr);
                hide();
                if (!alive.expired()) Execute();
            },
            failed, requestId);
    }
}

// Opens the profile of another player, or the own one when the id is the player's or -1. The
// handlers in `services` go first; the account service and the HUD are the defaults.
void OpenPlayerProfile(const FriendsTabServices& services, int64_t userId, FriendTabItemType type) {
    // The stored own id is text, so the number is converted before comparing.
    if (userId != -1 && std::to_string(userId) != SocialData::Read<Fields::ID>()) {
        if (services.openOtherProfile) return services.openOtherProfile(userId, type);
        auto accounts = Foundation::ServiceLocator::TryFind<Core::Authentication::UserAccountManager>();
        if (!accounts) return;
        // A failed fetch shows nothing.
        accounts->FetchOtherProfile(
            [type](const OtherUserProfileDataStructure& profile) {
                auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
                if (auto* popup = popups ? popups->OpenPopup<Popup_Profile>() : nullptr) popup->Setup(profile, type);
            },
            nullptr, std::to_string(userId), true);
        return;
    }
    if (services.openOwnProfile) return services.openOwnProfile();
    if (auto hud = Foundation::ServiceLocator::TryFind<Engagement::MetaHUDController>()) hud->OnProfileClick();
}

void CreateFriendsTab::OpenProfile(int64_t userId, FriendTabItemType type) { OpenPlayerProfile(services, userId, type); }

// ---- the friends leaderboard ----

std::vector<LeaderboardRowDataSocial> RankSocialLeaderboard(const std::vector<SocialUsersDataStructure>& friends,
                                                            const LeaderboardRowDataSocial& me) {
    // Friends go in first and the player last. With a stable sort, a tie puts him behind his
    // friends: friends with 300 and 500 cups and himself with 300 give 500, the friend's 300, then
    // his own.
    std::vector<LeaderboardRowDataSocial> rows;
    for (const auto& f : friends)
        rows.push_back({f.profile.ID, f.profile.CosmeticProfileDataModel, f.profile.ProfileName, f.profile.CupCount, 0});
    rows.push_back(me);
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.CupAmount > b.CupAmount; });
    // Ranks run 1, 2, 3 without gaps, so equal cups still get different ranks.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].Rank = int(i + 1);
    return rows;
}

// False only for an identifier it does not accept. A tap ignored as too quick also returns true,
// so the result does not tell whether a profile was opened.
bool ShowProfile::Execute(const std::function<void(int64_t, Identifier_ShowProfile)>& open) {
    if (identifier_ != Identifier_ShowProfile::ChatView && identifier_ != Identifier_ShowProfile::SocialLeaderboard) {
        Platform::Debug::LogError("[ShowProfile]: show profile identifier is not set correctly");
        return false;
    }
    Platform::Debug::Log("ShowProfile userId : " + std::to_string(userId_));
    const double now = Platform::Loop::Main().Time();
    if (lastTap_ && now - *lastTap_ < SetupFriendTabItem::TapIntervalSeconds) return true;
    lastTap_ = now;
    if (open) open(userId_, identifier_);
    return true;
}

SocialLeaderboardRow::SocialLeaderboardRow(std::string name, std::function<void(int64_t)> openProfile)
    : Widget(std::move(name)), openProfile_(std::move(openProfile)) {
    rank_ = &Add<Text>("Rank");
    name_ = &Add<Text>("Name");
    name_->rightToLeft = true;
    cups_ = &Add<Text>("Cups");
    button_ = &Add<Button>("Button");
    button_->onClick.AddListener([this] {
        // The id is taken at the press, so it belongs to the data of the latest Setup.
        showProfile_.SetUserID(data_.ID);
        showProfile_.Execute([this](int64_t id, Identifier_ShowProfile) {
            if (openProfile_) openProfile_(id);
        });
    });
}

void SocialLeaderboardRow::Setup(const LeaderboardRowDataSocial& row) {
    data_ = row;
    rank_->SetText(std::to_string(row.Rank));
    name_->SetText(row.ProfileName);
    cups_->SetText(std::to_string(row.CupAmount));
}

namespace {
CreateSocialLeaderboard* currentLeaderboard = nullptr;
}

CreateSocialLeaderboard* CreateSocialLeaderboard::Current() { return currentLeaderboard; }

CreateSocialLeaderboard::~CreateSocialLeaderboard() {
    if (currentLeaderboard == this) currentLeaderboard = nullptr;
}

CreateSocialLeaderboard::CreateSocialLeaderboard(std::string name, FriendsTabServices s) : Widget(std::move(name)), services(std::move(s)) {
    currentLeaderboard = this;
    rows_ = &Add<Widget>("Rows");
    // Built without an open handler, so pressing the player's own row opens nothing.
    ownRow_ = &Add<SocialLeaderboardRow>("OwnRow", nullptr);
}

std::vector<SocialLeaderboardRow*> CreateSocialLeaderboard::Rows() const {
    std::vector<SocialLeaderboardRow*> out;
    for (size_t i = 0; i < rows_->ChildCount(); ++i)
        if (auto* r = dynamic_cast<SocialLeaderboardRow*>(&rows_->Child(i))) out.push_back(r);
    return out;
}

void CreateSocialLeaderboard::Execute(std::function<void()> ended) {
    std::weak_ptr<void> alive = LifeToken();
    // Shared, because both callbacks and the branch for an unsent request need the one `ended`. It
    // runs after the rows are shown, whether or not the list could be read, but not once the
    // leaderboard is gone.
    auto done = std::make_shared<std::function<void()>>(std::move(ended));
    const bool sent = services.list && services.list(
                                           GetFriendsFromServer,
                                           [this, alive, done](const FriendsTabServices::Records& friends) {
                                               if (alive.expired()) return;
                                               Show(friends);
                                               if (*done) (*done)();
                                           },
                                           [this, alive, done] {
                                               if (alive.expired()) return;
                                               Show({});
                                               if (*done) (*done)();
                                           });
    if (!sent) {
        Show({});
        if (*done) (*done)();
    }
}

void CreateSocialLeaderboard::Show(const std::vector<SocialUsersDataStructure>& replied) {
    std::vector<SocialUsersDataStructure> friends = replied;
    // An empty list is treated alike whether it was replied or stands for a failure.
    if (friends.empty() && CreateFriendsTab::Current()) {
        // The friends the tab kept, when the list could not be read now.
        for (const auto& item : CreateFriendsTab::Current()->DataList())
            if (item.Type == FriendTabItemType::friend_) {
                // Only id, name and look are copied; the cup count stays at the record's default.
                SocialUsersDataStructure r;
                r.profile.ID = int(item.UserId);
                r.profile.ProfileName = item.ProfileDataStructure.profileName;
                r.profile.CosmeticProfileDataModel = item.ProfileDataStructure.CosmeticProfileDataModel;
                friends.push_back(r);
            }
    }
    LeaderboardRowDataSocial me;
    me.ID = SocialData::OwnId();
    me.ProfileName = SocialData::Read<Fields::ProfileName>();
    me.CupAmount = SocialData::Read<Fields::CupCount>();
    me.CosmeticProfileDataModel = {me.ProfileName, SocialData::Read<Fields::AvatarID>(), SocialData::Read<Fields::FrameID>(),
                                   SocialData::Read<Fields::NamePlaqueID>()};
    rows_->DestroyChildren();
    std::weak_ptr<void> alive = LifeToken();
    for (const auto& row : RankSocialLeaderboard(friends, me)) {
        auto& view = rows_->Add<SocialLeaderboardRow>("Row", [this, alive](int64_t id) {
            if (!alive.expired()) OpenPlayerProfile(services, id, FriendTabItemType::friend_);
        });
        view.Setup(row);
        // The player is always among the ranked rows, so his rank is picked up here and then shown
        // in the separate own row.
        if (row.ID == me.ID) myRank_ = row.Rank;
    }
    me.Rank = myRank_;
    ownRow_->Setup(me);
}

}  // namespace Features::Social
