#pragma once
// The friends tab of the social page: pending requests to the player, his friends and recent
// playmates who are not friends yet, each a row with avatar and name; friends with their
// presence and pin mark, requests with accept and ignore, playmates with a request button.
//
// A build sends the three list requests at once. Each build has a number: replies of an older
// build are dropped, and a build ends once (its first failure ends it), so each waiting
// callback runs exactly once, with the result of the build that ended it. Playmates are
// filtered against this build's friends, and pins of players who are no longer friends are
// dropped at each friends reply.
//
//   FriendsTab/{ErrorObject, NoRequests, Counter/Count, StartEditing, FinishEditing, Search,
//               NavBar/Tab{0,1}/Sprite, AddFriend/{SearchFriendPresenter, NewFriendBtn, NewFriendTooltipBtn}}
//   FriendsTab/Items/{requests, Requests, friend, Friends, playMate, Playmates}: a section header
//   (FriendsTabSections.h) above each section's rows; a section longer than its header's limit
//   shows the rest behind a view-more row
//   FriendsTab/Items/{Requests, Friends, Playmates}/<row>
//   <row> = FriendTabItem/{ProfileName, State, StateImage, PinMark, AcceptIgnore/{Accept, Ignore},
//           CancelFriendship, FriendRequest, PrivateChat, ViewMore, Row}
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meta/social/SocialServerManager.h"
#include "meta/social/SocketIOManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace Features::Social {

// `friend_` stands for the row kind "friend" (a keyword here); its name is still "friend".
enum class FriendTabItemType { requests = 0, friend_ = 1, playMate = 2, requestEmpty = 3, friendEmpty = 4, playMateEmpty = 5 };
enum class OnlineStateType { offline = 0, online = 1, ingame = 2 };

std::string FriendTabItemTypeName(FriendTabItemType type);

// What the rows show of a player: name and the three cosmetic ids.
struct FriendProfile {
    std::string profileName;
    Authentication::CosmeticProfileDataModel CosmeticProfileDataModel;
};

struct FriendTabItemInfo {
    FriendTabItemType Type = FriendTabItemType::friend_;
    FriendProfile ProfileDataStructure;
    OnlineStateType State = OnlineStateType::offline;
    int64_t Id = 0;
    int64_t UserId = 0;
    bool Pinned = false;
};

// Pinned items first, in the reverse of their order in `records`, then the others in order.
std::vector<FriendTabItemInfo> Mapper(const std::vector<SocialUsersDataStructure>& records, FriendTabItemType kind,
                                      const std::vector<int>& pinned);
// Online, then in a match, then offline, each newest first; other states are left out.
std::vector<SocialUsersDataStructure> SortFriends(const std::vector<SocialUsersDataStructure>& records);

// Where the tab finds what it works with; the scene fills it, a test replaces parts.
struct FriendsTabServices {
    using Records = std::vector<SocialUsersDataStructure>;
    // The three list requests: 0 requests, 1 friends, 2 playmates (default: the social
    // server service; false when there is none).
    std::function<bool(int kind, std::function<void(const Records&)> done, std::function<void()> failed)> list = DefaultList;
    static bool DefaultList(int kind, std::function<void(const Records&)> done, std::function<void()> failed);
    // The profile of another player opened from a row (default: fetched and shown in the
    // profile popup); the own row opens the own profile.
    std::function<void(int64_t userId, FriendTabItemType type)> openOtherProfile;
    std::function<void()> openOwnProfile;
};

class CreateFriendsTab;
class SetupSocialPart;
class ViewMoreFriendBtn;

// The request button of a recent playmate's row: opens the friendship popup with his card,
// which sends the request.
class FriendRequestPresenter : public Platform::Ui::Button {
public:
    explicit FriendRequestPresenter(std::string name);
    void SetTarveskId(std::string id) { tarveskId_ = std::move(id); }
    void SetPlayerPhoneNumber(std::string number) { playerPhoneNumber_ = std::move(number); }
    void SetPlayerId(std::string id) { playerId_ = std::move(id); }
    void SetPlayerName(std::string name) { playerName_ = std::move(name); }
    void SetAvatarId(std::string id) { avatarId_ = std::move(id); }
    void SetProfileDataStructure(FriendProfile profile) { profileDataStructure_ = std::move(profile); }
    void ActivateSendFriendRequest() { SetActive(true); }
    void SendFriendRequest();
    const std::string& PlayerId() const { return playerId_; }

private:
    std::string tarveskId_, playerPhoneNumber_, playerId_, playerName_, avatarId_;
    FriendProfile profileDataStructure_;
};

class SetupFriendTabItem : public Platform::Ui::Widget {
public:
    static constexpr double TapIntervalSeconds = 3;
    SetupFriendTabItem(std::string name, CreateFriendsTab& tab);

    void Execute(const FriendTabItemInfo& item, int siblingIndex);
    // A tap on the row: opens the profile, at most once in 3 seconds.
    void OnItemClick();

    FriendTabItemType GetFriendTabItemType() const { return item_.Type; }
    const std::string& GetName() const { return item_.ProfileDataStructure.profileName; }
    const FriendTabItemInfo& Item() const { return item_; }
    int64_t UserId() const { return item_.UserId; }
    bool Pinned() const { return item_.Pinned; }
    void SetPinned(bool on);
    // Opens the cancel-friendship popup for this row's player.
    void RemoveFriend();
    void ActivateCancelFriendshipRequestBtn();
    void DeactivateCancelFriendshipRequestBtn();

    Platform::Ui::Text& ProfileName() const { return *profileName_; }
    Platform::Ui::Text& StateText() const { return *state_; }
    Platform::Ui::Image& StateImage() const { return *stateImage_; }
    Platform::Ui::Widget& PinMark() const { return *pinMark_; }
    Platform::Ui::Widget& AcceptIgnore() const { return *acceptIgnore_; }
    Platform::Ui::Button& AcceptButton() const { return *accept_; }
    Platform::Ui::Button& IgnoreButton() const { return *ignore_; }
    Platform::Ui::Button& CancelFriendship() const { return *cancel_; }
    FriendRequestPresenter& FriendRequest() const { return *friendRequest_; }
    Platform::Ui::Button& PrivateChat() const { return *privateChat_; }
    Platform::Ui::Button& RowButton() const { return *row_; }

private:
    CreateFriendsTab& tab_;
    FriendTabItemInfo item_;
    int siblingIndex_ = -1;
    std::optional<double> lastClickedRowTick_;
    Platform::Ui::Text *profileName_, *state_;
    Platform::Ui::Image *stateImage_, *avatar_;
    Platform::Ui::Widget *pinMark_, *acceptIgnore_, *viewMore_;
    Platform::Ui::Button *accept_, *ignore_, *cancel_, *privateChat_, *row_;
    FriendRequestPresenter* friendRequest_;
};

class CreateFriendsTab : public Platform::Ui::Widget {
public:
    using Ended = std::function<void(bool success)>;
    static constexpr const char* ConnectionErrorToast = "خطا در برقراری ارتباط با سرور";
    static constexpr const char* PinLimitToast = "به حداکثر میزان سنجاق کردن رسیده اید!";
    // Layout values the component starts with.
    int maximumPinedPlayersCount = 5;
    double answerButtonsLockSeconds = 10;

    explicit CreateFriendsTab(std::string name = "FriendsTab", FriendsTabServices services = {});
    ~CreateFriendsTab() override;
    // The social page's friends tab while one exists (RefreshFriendTab).
    static CreateFriendsTab* Current();

    // The first showing: friend-request news from the social socket rebuild the tab from now
    // on, and the first build starts.
    void Start();
    // Rebuilds the tab from the server; `ended` runs once when a build ends.
    void Execute(Ended ended = nullptr);
    // Sub-tab 0 holds the three sections, 1 the ways to add a friend.
    static constexpr int SubTabCount = 2;
    static constexpr const char* SubTabSelected = "friends_nav_selected";
    static constexpr const char* SubTabUnselected = "friends_nav_unselected";
    void OnFriendNavBarItemClick(int index);
    void DisableEditFriendsOnOtherNavBarTabs(int index);
    void ResetTab();
    // Destroys every row of the current build.
    void DestroyAllFriendsTab();
    Platform::Ui::Button& SubTab(int index) const { return *subTabs_.at(size_t(index)); }
    Platform::Ui::Widget& SubView(int index) const { return *subViews_.at(size_t(index)); }
    void EnableEditingFriendMode();
    void DisableEditingFriendMode();
    void SearchPlayerForPlayer(const std::string& searchName);

    // Pins or unpins the friend with this user id wherever his row stands now.
    void PinUnpin(int64_t userId);
    // Accept or Ignore on a request row (both of its buttons locked for 10 s).
    void AnswerRequest(SetupFriendTabItem& row, const std::string& type);
    // Opens the profile of a row's player (own profile for the player's own row).
    void OpenProfile(int64_t userId, FriendTabItemType type);

    // Raised after every build, with the dto's own callbacks.
    std::vector<std::function<void(bool)>> CreateFriendTabEnded;
    // The friends reply of each build that succeeded, for the chat list's cached names (set by
    // the social page unless set already).
    std::function<void(const std::vector<SocialUsersDataStructure>&)> updateCacheNameAndAvatar;
    // The friends in display order, at each friends reply (the social page keeps them).
    std::function<void(const std::vector<SocialUsersDataStructure>&)> onFriends;
    // A tap on a row; without it the row opens its profile (the social page sets its press menu).
    std::function<void(SetupFriendTabItem&)> onRowPressed;
    // Hands the search text back to the input and filters again (the application resumed).
    void OnApplicationPause(bool paused);
    void ResetSearchPlayerInput();
    // The section header of a kind's section.
    SetupSocialPart& Header(FriendTabItemType type) const;

    const std::vector<FriendTabItemInfo>& DataList() const { return dataList_; }
    const std::vector<SetupFriendTabItem*>& Rows() const { return rows_; }
    std::vector<SetupFriendTabItem*> RowsOf(FriendTabItemType type) const;
    SetupFriendTabItem* RowOf(int64_t userId) const;
    bool ItemSetupped() const { return itemSetupped_; }
    bool EditMode() const { return editMode_; }
    bool Building() const { return pending_ != nullptr; }
    int BuildNumber() const { return buildNumber_; }

    Platform::Ui::Widget& ErrorObject() const { return *error_; }
    Platform::Ui::Widget& NoRequests() const { return *noRequests_; }
    Platform::Ui::Widget& Counter() const { return *counter_; }
    Platform::Ui::Text& CounterText() const { return *counterText_; }
    Platform::Ui::Widget& RequestsParent() const { return *requests_; }
    Platform::Ui::Widget& FriendsParent() const { return *friends_; }
    Platform::Ui::Widget& PlaymatesParent() const { return *playmates_; }
    Platform::Ui::InputField& Search() const { return *search_; }

    FriendsTabServices services;

private:
    struct Build;
    void Reply(int number, int kind, std::vector<SocialUsersDataStructure> records);
    void Fail(int number);
    void Finish(bool success);
    void SetupFriendTab();
    void SetupSections();
    void ApplyFilter();

    Platform::Ui::Widget *error_, *noRequests_, *counter_, *items_, *requests_, *friends_, *playmates_;
    SetupSocialPart *requestsHeader_, *friendsHeader_, *playmatesHeader_;
    std::vector<Platform::Ui::Button*> subTabs_;
    std::vector<Platform::Ui::Widget*> subViews_;
    Platform::Ui::Text* counterText_;
    Platform::Ui::Button *startEditing_, *finishEditing_;
    Platform::Ui::InputField* search_;
    std::vector<FriendTabItemInfo> dataList_;
    std::vector<SetupFriendTabItem*> rows_;
    std::string searchNameCacheData_;
    bool itemSetupped_ = false;
    bool editMode_ = false;
    int buildNumber_ = 0;
    std::unique_ptr<Build> pending_;
    std::vector<Ended> waiting_;
    std::optional<ListenerHandle> socketMessage_;
};

// Another player's profile (fetched, then the profile popup) or, for the player himself, the own
// profile through the HUD.
void OpenPlayerProfile(const FriendsTabServices& services, int64_t userId, FriendTabItemType type);

// ---- the friends leaderboard ----

struct LeaderboardRowDataSocial {
    int64_t ID = 0;
    Authentication::CosmeticProfileDataModel CosmeticProfileDataModel;
    std::string ProfileName;
    int CupAmount = 0;
    int Rank = 0;
};

// Friends and the player by cups, highest first; equal cups keep their order, the player last
// among his equals. Ranks from 1.
std::vector<LeaderboardRowDataSocial> RankSocialLeaderboard(const std::vector<SocialUsersDataStructure>& friends,
                                                            const LeaderboardRowDataSocial& me);

enum class Identifier_ShowProfile { Null = 0, ChatView = 1, SocialLeaderboard = 2 };

// Opens a player's profile from a leaderboard row or an open chat, at most once in 3 seconds.
class ShowProfile {
public:
    explicit ShowProfile(Identifier_ShowProfile identifier) : identifier_(identifier) {}
    void SetUserID(int64_t id) { userId_ = id; }
    // False (logged) when the identifier is not set; `open` gets the id otherwise.
    bool Execute(const std::function<void(int64_t userId, Identifier_ShowProfile from)>& open);

private:
    Identifier_ShowProfile identifier_;
    int64_t userId_ = -1;
    std::optional<double> lastTap_;
};

// The leaderboard rows of the leaderboards feature, until it is here: a stand-in that shows
// rank, name and cups and opens the profile on a tap.
class SocialLeaderboardRow : public Platform::Ui::Widget {
public:
    SocialLeaderboardRow(std::string name, std::function<void(int64_t)> openProfile);
    void Setup(const LeaderboardRowDataSocial& row);
    const LeaderboardRowDataSocial& Data() const { return data_; }
    Platform::Ui::Button& TapButton() const { return *button_; }

private:
    LeaderboardRowDataSocial data_;
    ShowProfile showProfile_{Identifier_ShowProfile::SocialLeaderboard};
    std::function<void(int64_t)> openProfile_;
    Platform::Ui::Text *rank_, *name_, *cups_;
    Platform::Ui::Button* button_;
};

class CreateSocialLeaderboard : public Platform::Ui::Widget {
public:
    explicit CreateSocialLeaderboard(std::string name = "SocialLeaderboard", FriendsTabServices services = {});
    ~CreateSocialLeaderboard() override;
    // The live friends leaderboard, if any.
    static CreateSocialLeaderboard* Current();
    // Rebuilds from the friends list (or, when it cannot be read, the last kept friends).
    void Execute(std::function<void()> ended = nullptr);
    int MyRank() const { return myRank_; }
    std::vector<SocialLeaderboardRow*> Rows() const;
    SocialLeaderboardRow& OwnRow() const { return *ownRow_; }

    FriendsTabServices services;

private:
    void Show(const std::vector<SocialUsersDataStructure>& friends);
    Platform::Ui::Widget* rows_;
    SocialLeaderboardRow* ownRow_;
    int myRank_ = 0;
};

// Rebuilds the friends tab when there is one; `ended` runs once either way.
void RefreshFriendTab(std::function<void(bool)> ended = nullptr);

}  // namespace Features::Social
