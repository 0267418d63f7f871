/*
 * Keeps the local mail list in step with the server, shows mails in popups and remembers which
 * were opened. A summary of ids comes first; the full lists are downloaded, private before public,
 * only when those ids differ from the local ones, and are then merged and stored as one text. Init
 * has to run before use, since it loads the icon config, the read markers and the stored list.
 * Replies arrive later, so callbacks that touch the manager hold a weak reference to life_ and do
 * nothing once it has expired.
 */
#include "meta/engagement/inbox/InboxManager.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "foundation/DataManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/Utility.h"
#include "meta/engagement/inbox/MailPopups.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"
#include "server/ImageLoadManager.h"
#include "ui/LoadingOverlay.h"
#include "ui/Popup_Message.h"

namespace Features::LayerTwo::Inbox {

namespace {

namespace Fields = Foundation::DataFields;

// Looked up on each use and possibly null. Text then returns an empty string and Store does
// nothing, so the inbox still works, but only in memory.
std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }

template <class F>
std::string Text() {
    auto data = Data();
    return data ? data->GetFieldOfType<F>().value : std::string();
}
template <class F>
void Store(const std::string& text) {
    if (auto data = Data()) data->SetValueForFieldOfType<F>(text);
}

// May be null; the methods that open popups check it first and open nothing in that case.
Foundation::GeneralPurposePopupAndStateManager* Popups() { return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }

}  // namespace

// ---- the icon config ----

std::string MailIconConfig::DefaultFile() {
#ifdef PARDAVEL_META_ASSETS_DIR
    return std::string(PARDAVEL_META_ASSETS_DIR) + "/MailBox Logo Config.json";
#else
    // A relative path, so it resolves against the process's working directory.
    return "meta/startup/assets/MailBox Logo Config.json";
#endif
}

// Null means the file could not be opened or its outermost value is not an object. Entries that
// are not objects are skipped without failing the load.
std::optional<MailIconConfig> MailIconConfig::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    const auto json = Foundation::JsonNode::ParseJsonString(text.str());
    if (!json.IsObject()) return std::nullopt;
    MailIconConfig config;
    for (const auto& e : json.GetJsonArray("IconConfigDatas"))
        if (e.IsObject())
            config.IconConfigDatas.push_back({CategoryType(e.GetInt("categoryType", int(CategoryType::Default))),
                                              e.GetString("iconSprite"), e.GetString("logoSprite")});
    return config;
}

// ---- set-up and the stored state ----

void InboxManager::Init() {
    LoadConfig();
    LoadInboxReadState();
    LoadAllMessagesFromCache();
}

// A failed load leaves _iconConfig empty, and GetIcon and GetLogo then log and return null; the
// rest of the inbox does not depend on it.
void InboxManager::LoadConfig() {
    _iconConfig = MailIconConfig::Load(configFile);
    if (!_iconConfig) Platform::Debug::LogError("[InboxManager]: cannot read " + configFile);
}

// Adds to the markers already in memory instead of replacing them. Repeats do no harm to
// IsMailRead, which asks only whether one matches.
void InboxManager::LoadInboxReadState() {
    if (auto markers = DeserializeReadMarkers(Text<Fields::InboxReadMessages>()))
        _readMassages.insert(_readMassages.end(), markers->begin(), markers->end());
}

void InboxManager::SaveInboxReadState() { Store<Fields::InboxReadMessages>(SerializeReadMarkers(_readMassages)); }

// Rewrites the stored list as a whole, so it is called after both the private and the public merge
// are done.
void InboxManager::SaveAllMessagesToCache() { Store<Fields::Inbox>(SerializeInbox(_allMassages)); }

// Replaces the list in memory with the stored one, so changes not yet saved are lost and pointers
// from FindInboxDataByID become invalid.
void InboxManager::LoadAllMessagesFromCache() {
    const std::string stored = Text<Fields::Inbox>();
    auto cached = DeserializeInbox(stored);
    if (!cached) {
        // Empty text is the normal state before the first save and is not logged; in both cases
        // the list in memory stays as it was.
        if (!stored.empty()) Platform::Debug::LogError("[InboxManager]: the stored inbox is unreadable; kept the current list");
        return;
    }
    // Expired mails are left out of memory here, but the stored text itself is not rewritten until
    // the next save.
    _allMassages.clear();
    for (auto& m : *cached)
        if (!IsThisMailExpired(m)) _allMassages.push_back(std::move(m));
}

// The type is part of the key because a public and a private mail may share an id: private mail 7
// is kept under "Private Message 7". Saving and deleting must both go through this method.
std::string InboxManager::PreferenceKey(MailAccessType type, int32_t id) {
    return AccessTypeName(type) + " Message " + std::to_string(id);
}

// Keeps a copy of a single mail in the preferences, apart from the list stored by
// SaveAllMessagesToCache. It is removed when the mail is found to have expired.
void InboxManager::SaveMessageByID(const InboxData& mail) {
    Platform::Preferences().SetString(PreferenceKey(mail.mail_access_type, mail.id), Foundation::JsonSerializer::Dump(mail.ToJson()));
}

void InboxManager::DeleteMessageByIDFromCache(MailAccessType type, int32_t id) {
    auto& prefs = Platform::Preferences();
    const std::string key = PreferenceKey(type, id);
    if (prefs.HasKey(key)) prefs.DeleteKey(key);
}

// Not a pure test: a mail found expired also loses its own copy in the preferences. A mail without
// a date does not expire, and one whose date equals the current time already has.
bool InboxManager::IsThisMailExpired(const InboxData& mail) const {
    if (!mail.expiration_date) return false;
    // Instants on both sides: the server-corrected UTC clock decides, whatever the device's zone.
    const bool expired = *mail.expiration_date <= Foundation::Utility::GetDateTimeUtc();
    // The cast is needed because this method is const; the call changes only the preferences, not
    // the manager's members.
    if (expired) const_cast<InboxManager*>(this)->DeleteMessageByIDFromCache(mail.mail_access_type, mail.id);
    return expired;
}

// ---- merging ----

void InboxManager::FillInbox(const std::vector<InboxData>& received, MailAccessType type) {
    // Identity is id plus type, so public mail 5 and private mail 5 are two mails.
    auto same = [](const InboxData& a, const InboxData& b) { return a.id == b.id && a.mail_access_type == b.mail_access_type; };
    // Adds only mails not yet held and not expired; one already in the list keeps its local copy.
    for (const auto& m : received) {
        const bool known = std::any_of(_allMassages.begin(), _allMassages.end(), [&](const InboxData& x) { return same(x, m); });
        if (!known && !IsThisMailExpired(m)) _allMassages.push_back(m);
    }
    // Removes what the server no longer lists, limited to the given type because the received list
    // covers that type alone. With public 1 and 2 and private 3 held, a private list of just 4
    // adds 4, drops 3 and leaves 1 and 2. An empty list drops all mails of the type.
    std::erase_if(_allMassages, [&](const InboxData& x) {
        return x.mail_access_type == type &&
               std::none_of(received.begin(), received.end(), [&](const InboxData& m) { return same(x, m); });
    });
    // Newest first; equal times put the newer (higher) id first.
    std::stable_sort(_allMassages.begin(), _allMassages.end(), [](const InboxData& a, const InboxData& b) {
        if (a.created_at != b.created_at) return a.created_at > b.created_at;
        return a.id > b.id;
    });
}

// Compares sets, so order and repeats do not count: 1, 2 equals 2, 1. Only ids are compared, so a
// change in a mail's text is not noticed here.
bool InboxManager::IdsDiffer(const InboxSummaryResponseData& summary, MailAccessType type) const {
    std::set<int32_t> server, local;
    for (const auto& s : summary.SummaryDatas)
        if (s.mail_access_type == type) server.insert(s.id);
    for (const auto& m : _allMassages)
        if (m.mail_access_type == type) local.insert(m.id);
    return server != local;
}

// True for removed mails as well as new ones, since either makes the sets differ.
bool InboxManager::IsThereNewPublicMessageOnServer(const InboxSummaryResponseData& s) const { return IdsDiffer(s, MailAccessType::Public); }
bool InboxManager::IsThereNewPrivateMessageOnServer(const InboxSummaryResponseData& s) const { return IdsDiffer(s, MailAccessType::Private); }

// ---- downloads ----

void InboxManager::GetAllMessage(MailsAction onSucceed, Action onFailed) {
    // The counter is shared because each attempt ends in a later callback, and all attempts of one
    // call must count together.
    Attempt(std::make_shared<int>(0), std::move(onSucceed), std::move(onFailed));
}

// Fetches the private list, then the public one. If either fails, the whole sequence starts again
// at once from the private list, without a delay.
void InboxManager::Attempt(std::shared_ptr<int> attempts, MailsAction onSucceed, Action onFailed) {
    // The lambdas hold a plain this, so the weak reference has to be checked before any member is
    // used. If the manager is gone, neither onSucceed nor onFailed is called.
    std::weak_ptr<int> life = life_;
    auto retry = [this, life, attempts, onSucceed, onFailed] {
        if (life.expired()) return;
        // MaxRetry counts all attempts, the first included: if it were 3, the first two failures
        // would start another attempt and the third would call onFailed.
        if (++*attempts < MaxRetry) return Attempt(attempts, onSucceed, onFailed);
        if (onFailed) onFailed();
    };
    auto privateRequest = std::make_shared<PrivateMassagesRequest>();
    privateRequest->SendRequest(
        [this, life, onSucceed, retry](const InboxResponseData& reply) {
            if (life.expired()) return;
            // The private mails stay merged even if the public request then fails. Merging the
            // same list again changes nothing, so a retry can repeat it.
            FillInbox(reply.InboxDatas, MailAccessType::Private);
            auto publicRequest = std::make_shared<PublicMassagesRequest>();
            publicRequest->SendRequest(
                [this, life, onSucceed](const InboxResponseData& publicReply) {
                    if (life.expired()) return;
                    FillInbox(publicReply.InboxDatas, MailAccessType::Public);
                    if (onSucceed) onSucceed(_allMassages);
                },
                [retry](const std::string& text) {
                    Platform::Debug::LogError("Getting Public Messages failed with response of " + text);
                    retry();
                });
        },
        [retry](const std::string&) { retry(); });
}

// Refreshes the list and the queue of mandatory mails without a loading overlay or a popup.
// ShowMailPopupIFIsThereMandetory works from the queue filled here.
void InboxManager::GetSummaryFromServer(Action onSucceedCallback, Action onFailedCallback) {
    std::weak_ptr<int> life = life_;
    auto request = std::make_shared<InboxSummaryRequest>();
    request->SendRequest(
        [this, life, onSucceedCallback, onFailedCallback](const InboxSummaryResponseData& summary) {
            if (life.expired()) return;
            mandatoryDatas.clear();
            for (const auto& s : summary.SummaryDatas)
                if (s.is_mandatory) mandatoryDatas.push_back(s);
            // Whether a mandatory mail waits is known from every summary, changed lists or not.
            IsThereAnyMandatoryToshow = !mandatoryDatas.empty();
            if (IsThereNewPublicMessageOnServer(summary) || IsThereNewPrivateMessageOnServer(summary)) {
                // Attempt has checked life_ before it calls back, so this lambda can use the
                // manager without a check of its own.
                GetAllMessage(
                    [this, onSucceedCallback](const std::vector<InboxData>&) {
                        SaveAllMessagesToCache();
                        if (onSucceedCallback) onSucceedCallback();
                    },
                    onFailedCallback);
                // The download is still running here. Going on would reload the old stored list
                // and report success before the new mails are in.
                return;
            }
            // The ids match, so the stored list is used; reloading it also drops mails that have
            // expired since.
            LoadAllMessagesFromCache();
            if (onSucceedCallback) onSucceedCallback();
        },
        [onFailedCallback](const std::string& text) {
            // Touches no member, so it needs no life check, and the caller hears of the failure
            // even if the manager is gone.
            Platform::Debug::LogError(text);
            if (onFailedCallback) onFailedCallback();
        });
}

// Makes the same decision as GetSummaryFromServer, but behind a loading overlay and ending in the
// mailbox popup. It leaves the mandatory queue untouched. While the manager lives, each way out
// calls StopLoading once to match this StartLoading.
void InboxManager::GetSummaryFromServerAndShowInboxPopup(Action onSucceed, Action onFailed) {
    std::weak_ptr<int> life = life_;
    StartLoading();
    auto request = std::make_shared<InboxSummaryRequest>();
    request->SendRequest(
        [this, life, onSucceed, onFailed](const InboxSummaryResponseData& summary) {
            if (life.expired()) return;
            if (IsThereNewPublicMessageOnServer(summary) || IsThereNewPrivateMessageOnServer(summary)) {
                GetAllMessage(
                    [this, onSucceed](const std::vector<InboxData>&) {
                        StopLoading();
                        SaveAllMessagesToCache();
                        OpenMailBoxPopup(_allMassages);
                        if (onSucceed) onSucceed();
                    },
                    [this, onFailed] {
                        StopLoading();
                        if (onFailed) onFailed();
                    });
                // Leaves the overlay up; one of the two callbacks above takes it down when the
                // download ends.
                return;
            }
            LoadAllMessagesFromCache();
            StopLoading();
            OpenMailBoxPopup(_allMassages);
            if (onSucceed) onSucceed();
        },
        [this, life, onFailed](const std::string& text) {
            // Logging needs no manager, so it comes before the check; everything after it uses
            // members.
            Platform::Debug::LogError(text);
            if (life.expired()) return;
            StopLoading();
            OpenErrorPopup();
            if (onFailed) onFailed();
        });
}

// ---- showing ----

void InboxManager::ShowMailPopupIFIsThereMandetory(Action onComplete) {
    // Kept in a member because the mails are shown one after another, and the action must outlast
    // each popup. A new call replaces the action of an earlier one.
    onShowingAllMandetoryMails = std::move(onComplete);
    // The flag is set when GetSummaryFromServer gets its reply, so that request should have
    // succeeded before this is called.
    if (!IsThereAnyMandatoryToshow) {
        if (onShowingAllMandetoryMails) onShowingAllMandetoryMails();
        return;
    }
    ShowNextMandatory();
}

// Opens at most one mail and returns; the popup's completion action comes back here for the next.
// With 4 already read, 5 unread and 6 expired, the first call skips 4 and opens 5, and the second
// skips 6 and runs the final action.
void InboxManager::ShowNextMandatory() {
    while (!mandatoryDatas.empty()) {
        // A copy, not a reference, because the erase on the next line destroys the element. Taking
        // it out before opening lets the completion action go on with the rest.
        const SummaryData entry = mandatoryDatas.front();
        mandatoryDatas.erase(mandatoryDatas.begin());
        const InboxData* mail = FindInboxDataByID(entry.mail_access_type, entry.id);
        // The null test must stand before the expiry test, which dereferences the pointer.
        if (IsMailRead(entry.id, entry.mail_access_type) || !mail || IsThisMailExpired(*mail)) continue;
        std::weak_ptr<int> life = life_;
        Action next = [this, life] {
            if (life.expired()) return;
            if (!mandatoryDatas.empty()) ShowNextMandatory();
            else if (onShowingAllMandetoryMails) onShowingAllMandetoryMails();
        };
        OpenInboxMessageByID(entry.mail_access_type, entry.id, next);
        return;
    }
    // Reached when none of the remaining entries could be shown, and also when the queue was
    // already empty, so the caller's flow still goes on.
    if (onShowingAllMandetoryMails) onShowingAllMandetoryMails();
}

// Copies the mail into the slot of its type. For an id not in the list the slot keeps what it held
// before.
void InboxManager::LoadMessageByID(MailAccessType type, int32_t id) {
    if (const InboxData* m = FindInboxDataByID(type, id)) DetailSlot(type) = *m;
}

// More than a query: a mail that is found is also copied into the detail slot of its type.
bool InboxManager::IsThereMessageInCacheWithID(MailAccessType type, int32_t messageId) {
    const InboxData* m = FindInboxDataByID(type, messageId);
    if (m) DetailSlot(type) = *m;
    return m != nullptr;
}

// The pointer goes into _allMassages, so it holds only until the list next changes, as in
// FillInbox or LoadAllMessagesFromCache.
const InboxData* InboxManager::FindInboxDataByID(MailAccessType type, int32_t messageID) const {
    for (const auto& m : _allMassages)
        if (m.id == messageID && m.mail_access_type == type) return &m;
    return nullptr;
}

bool InboxManager::IsMailRead(int32_t id, MailAccessType type) const {
    return std::any_of(_readMassages.begin(), _readMassages.end(),
                       [&](const MessageRead& r) { return r.id == id && r.mail_access_type == type; });
}

// The mail must be in the list, since the popup is filled from the slot that LoadMessageByID sets.
// ShowNextMandatory and GetMassageDetail look it up first.
void InboxManager::OpenInboxMessageByID(MailAccessType type, int32_t messageID, Action onComplete) {
    LoadMessageByID(type, messageID);
    if (type == MailAccessType::Public || type == MailAccessType::Private)
        if (auto* popups = Popups())
            if (auto* popup = popups->OpenPopup<Popup_Mail>()) popup->Setup(DetailSlot(type), std::move(onComplete));
    // Added on each opening, so a mail opened twice has two markers. Saving at once keeps the read
    // state across a restart.
    _readMassages.push_back({messageID, type});
    SaveInboxReadState();
}

void InboxManager::GetMessageDetail(MailAccessType type, int32_t id) {
    if (type == MailAccessType::Private) GetPrivateMassageDetail(id);
    else GetPublicMassageDetail(id);
}

// Uses the local copy when there is one and asks the server otherwise.
void InboxManager::GetMassageDetail(MailAccessType type, int32_t id) {
    if (FindInboxDataByID(type, id)) {
        if (type == MailAccessType::Private) LoadAllMessagesFromCache();
        // Looked up a second time because the reload above may have dropped a private mail that
        // has expired or was not stored; the server is then asked for it.
        if (FindInboxDataByID(type, id)) {
            OpenInboxMessageByID(type, id, nullptr);
            return;
        }
    }
    StartLoading();
    std::weak_ptr<int> life = life_;
    auto request = std::make_shared<MassageDetailRequest>(type, id);
    request->SendRequest(
        [this, life, type](const InboxResponseDetailData& reply) {
            if (life.expired()) return;
            // The downloaded mail goes to its own preference entry and straight to the popup; it
            // is not added to _allMassages.
            SaveMessageByID(reply.inboxData);
            StopLoading();
            if (auto* popups = Popups())
                if (auto* popup = popups->OpenPopup<Popup_Mail>()) popup->Setup(reply.inboxData, nullptr);
            if (type == MailAccessType::Private) SaveInboxReadState();
        },
        [this, life, type, id](const std::string& text) {
            if (life.expired()) return;
            StopLoading();
            OpenErrorPopup();
            const char* what = type == MailAccessType::Private ? "GetPrivateMassageDetail" : "GetPublicMassageDetail";
            Platform::Debug::LogError(std::string("getting response for ") + what + " with error :" + text + " and id : " + std::to_string(id));
        });
}

void InboxManager::OpenMailBoxPopup(const std::vector<InboxData>& mails) {
    if (auto* popups = Popups())
        if (auto* popup = popups->OpenPopup<Popup_MailBox>()) popup->Setup(mails);
}

void InboxManager::OpenErrorPopup() {
    auto* popups = Popups();
    if (!popups) return;
    if (auto* popup = popups->OpenPopup<Popup_Message>()) {
        popup->Setup("اتصال به اینترنت", " خطا در جمع آوری اطلاعات. لطفا دوباره تلاش کنید.", Popup_Message::DefaultTitle,
                     Popup_Message::DefaultTitle, nullptr, nullptr, nullptr, 0, true);
        // Closing by the background and by the back button is switched off for this message.
        popup->DisableBackgroundClose();
        popup->DisableBackButton();
    }
}

// ---- icons and pictures ----

std::optional<std::string> InboxManager::GetIcon(int32_t mailLogoId) const {
    // The id is compared with the number of a CategoryType, so 3 finds the Gift entry, and the
    // first match wins. Null means either no config, which is logged, or no entry for that number,
    // which is not.
    if (!_iconConfig) {
        Platform::Debug::LogError("Please Assign the config");
        return std::nullopt;
    }
    for (const auto& e : _iconConfig->IconConfigDatas)
        if (int32_t(e.categoryType) == mailLogoId) return e.iconSprite;
    return std::nullopt;
}

// The same lookup as GetIcon, but returning the logo sprite of the entry.
std::optional<std::string> InboxManager::GetLogo(int32_t mailLogoId) const {
    if (!_iconConfig) {
        Platform::Debug::LogError("Please Assign the config");
        return std::nullopt;
    }
    for (const auto& e : _iconConfig->IconConfigDatas)
        if (int32_t(e.categoryType) == mailLogoId) return e.logoSprite;
    return std::nullopt;
}

// Covers mandatory mails only and skips empty links. The callback ignores the picture, as the call
// is made only to have it loaded.
void InboxManager::DownloadAndSaveInboxImages() {
    auto loader = ImageLoadManager::Find();
    if (!loader) return;
    for (const auto& m : _allMassages) {
        if (!m.is_mandatory) continue;
        for (const std::string* link : {&m.icon_link, &m.logo_link})
            if (!link->empty()) loader->LoadImage(*link, [](ImageLoadManager::Texture) {}, false);
    }
}

// Each start keeps its own token, so overlapping loads do not end each other's overlay. Without an
// overlay no token is added.
void InboxManager::StartLoading() {
    if (auto overlay = LoadingOverlay::Find()) loadingTokens_.push_back(overlay->StartShowingLoadingOverlay(""));
}

// Takes the oldest token first and does nothing when there is none. The token is dropped even if
// the overlay is gone by now, so it cannot be used for a later load.
void InboxManager::StopLoading() {
    if (loadingTokens_.empty()) return;
    const auto token = loadingTokens_.front();
    loadingTokens_.erase(loadingTokens_.begin());
    if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay(token);
}

// Init comes before registration, so whoever finds the service gets one whose stored state has
// been loaded.
void InboxManager_ServiceInstaller::Install() {
    auto manager = std::make_shared<InboxManager>();
    manager->Init();
    RegisterService(manager);
}

}  // namespace Features::LayerTwo::Inbox
