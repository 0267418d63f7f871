/*
 * Handles changing the profile name and showing the match history. For a name change, the price is
 * fetched first, then a popup checks the name locally and sends it through the account service;
 * success is announced by events and a wallet refresh. For the history, a request delivers the
 * reply as text, which is parsed into records, one for each readable match, and then formatted
 * into popup rows. Parsing helpers report bad data by throwing, and ReadMatchHistory catches this
 * per match, so one bad entry costs one row.
 */
#include "meta/social/ProfileNameAndHistory.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "foundation/ApplicationSeams.h"
#include "foundation/BasicEventManager.h"
#include "foundation/GameEvents.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/social/SocialData.h"
#include "meta/social/SocialSocketRecords.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Debug.h"
#include "platform/core/LocalTimeZone.h"
#include "server/MainServerRequest.h"
#include "ui/AudioManager.h"
#include "ui/InputFieldChecker.h"
#include "ui/LoadingOverlay.h"
#include "ui/PersianCalendar.h"
#include "ui/Popup_Message.h"

namespace Features::Social {

using Foundation::Json;
using Platform::Ui::Button;
using Platform::Ui::Image;
using Platform::Ui::Text;
using Platform::Ui::Widget;
namespace Fields = Foundation::DataFields;

namespace {

constexpr const char* Tag = "[MatchHistory]: ";

void Play(SoundType sound) {
    if (auto audio = AudioManager::Find()) audio->PlaySound(sound);
}

// Can be null, so callers test it before opening anything.
Foundation::GeneralPurposePopupAndStateManager* Popups() { return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }

// Gives up silently when the popup cannot be opened. Without closeOnConfirm, an empty confirm
// function is passed to the message.
void ShowMessage(const std::string& title, const std::string& text, bool closeOnConfirm) {
    auto* popups = Popups();
    auto* message = popups ? popups->OpenPopup<Popup_Message>() : nullptr;
    if (!message) return;
    std::function<void()> confirm;
    if (closeOnConfirm) confirm = [message] { message->Close(nullptr, 0.1); };
    message->Setup(title, text, Popup_Message::DefaultTitle, Popup_Message::DefaultTitle, confirm);
}

// Starts showing the loading overlay as soon as it is created. The member order matters: holder is
// initialised from overlay, so overlay must be declared first. There is no destructor that hides
// it, so each way a request can end has to call Hide.
struct Overlay {
    std::shared_ptr<LoadingOverlay> overlay = LoadingOverlay::Find();
    LoadingOverlay::HolderToken holder = overlay ? overlay->StartShowingLoadingOverlay() : LoadingOverlay::HolderToken(0);
    void Hide() const {
        if (overlay) overlay->StopShowingLoadingOverlay(holder);
    }
};

}  // namespace

// ---- name change ----

std::string CheckProfileName(const std::string& name) {
    // The two checks have opposite senses: the length check returns 0 for a good name, the
    // character check returns true. Length goes first, so a name failing both reports the length
    // text. An empty result means the name is accepted.
    if (InputFieldChecker::IsInputFieldLengthValid(name, 12, 2) != 0) return ProfileStaticTexts::Length;
    if (!InputFieldChecker::IsProfileNameCharactersValid(name)) return ProfileStaticTexts::Characters;
    return "";
}

// Turns a failed reply into text for the player. The server's own detail is shown only for the
// code "invalid"; if that detail is empty, the text falls back to the connection error, as it does
// for any unknown code.
std::string NameChangeFailureText(const std::string& failureText) {
    const auto reply = MainServerRequest::DecodeFailure(failureText);
    if (reply.code == "not_enough_credits") return Popup_EditProfileName::NotEnoughCoins;
    if (reply.code == "invalid" && !reply.detail.empty()) return reply.detail;
    return Popup_EditProfileName::ConnectionError;
}

Popup_EditProfileName::Popup_EditProfileName(std::string name) : BasePopup(std::move(name)) {
    auto& c = ContentRoot();
    inputName_ = &c.Add<Platform::Ui::InputField>("InputName");
    errorText_ = &c.Add<Text>("ErrorText");
    errorText_->rightToLeft = true;
    costText_ = &c.Add<Text>("CostText");
    c.Add<Button>("ConfirmButton").onClick.AddListener([this] { OnInputNewNameConfirmButtonClick(); });
    c.Add<Button>("CloseButton").onClick.AddListener([this] { ClosePopup(); });
}

// The cost is kept as well as shown, because the spending event reports it after the change
// succeeds.
void Popup_EditProfileName::Setup(int cost) {
    cost_ = cost;
    costText_->SetText(std::to_string(cost));
    Play(SoundType::OpenPopup);
}

void Popup_EditProfileName::ClosePopup() { Close(nullptr, 0.1); }

void Popup_EditProfileName::OnInputNewNameConfirmButtonClick() {
    // Cleared first so that an error from an earlier attempt does not remain beside a name that
    // now passes.
    errorText_->SetText("");
    Play(SoundType::ButtonClick);
    const std::string name = inputName_->GetText();
    // A name that fails the local check never reaches the server; the popup stays open with the
    // reason.
    if (auto problem = CheckProfileName(name); !problem.empty()) return errorText_->SetText(problem);
    auto accounts = Foundation::ServiceLocator::TryFind<Core::Authentication::UserAccountManager>();
    if (!accounts) return;
    auto overlay = std::make_shared<Overlay>();
    std::weak_ptr<void> alive = LifeToken();
    // Copied because the reply may arrive after this popup, and cost_ with it, is gone.
    const int cost = cost_;
    // One confirmed change is one request with one key: a re-send after a lost reply pays once.
    accounts->SendProfileNameChange(
        name,
        [this, alive, overlay, cost] {
            overlay->Hide();
            // An open own profile reacts to this event by rereading its name from SocialData.
            Foundation::EventManager::PropagateIfRegistered(Features::Global::MicroEvents::OnChangeName{}, this);
            Foundation::EventManager::PropagateIfRegistered(
                Features::Global::MicroEvents::ResourceChangedEvent(Features::Global::MicroEvents::GAResourceFlowType::Sink,
                                                                    Features::Global::MicroEvents::ResourceCurrencyType::Coin, float(cost),
                                                                    "ChangeName", "ChangeName"),
                this);
            // Asks for the balance again after the paid change. This and the events run even when
            // the popup has already been closed; only the Close below needs it alive.
            Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
            if (!alive.expired()) Close(nullptr, 0.1);
        },
        [overlay](const std::string& failure) {
            Play(SoundType::HardError);
            overlay->Hide();
            // The name popup stays open behind the message, so the player can correct the name or
            // try again.
            ShowMessage(FailureTitle, NameChangeFailureText(failure), false);
        });
}

// Fetches the price before opening, so the popup never appears without a cost. If the fetch fails,
// a message appears instead of the editor.
void OpenProfileEditNamePopup() {
    auto accounts = Foundation::ServiceLocator::TryFind<Core::Authentication::UserAccountManager>();
    if (!accounts) return;
    auto overlay = std::make_shared<Overlay>();
    accounts->FetchNameChangeCost(
        [overlay](int cost) {
            overlay->Hide();
            auto* popups = Popups();
            if (auto* popup = popups ? popups->OpenPopup<Popup_EditProfileName>() : nullptr) popup->Setup(cost);
        },
        [overlay] {
            overlay->Hide();
            ShowMessage("خطا", Popup_EditProfileName::ConnectionError, true);
        });
}

// ---- match history ----

namespace {

// Treats a non-object node, a missing key and a JSON null alike: all give nullptr, so callers
// handle one case. The pointer refers into node and is valid only as long as node is.
const Json* Member(const Json& node, const char* key) {
    if (!node.is_object()) return nullptr;
    auto it = node.find(key);
    return it == node.end() || it->is_null() ? nullptr : &*it;
}

// For parts a match cannot do without. The exception makes ReadMatchHistory skip that match.
const Json& Object(const Json& node, const char* key) {
    const Json* m = Member(node, key);
    if (!m || !m->is_object()) throw std::runtime_error(std::string("no object ") + key);
    return *m;
}

// A missing value gives the fallback, but one of the wrong type throws. Fractions are cut toward
// zero, so 12.9 reads as 12, while the string "12" is rejected.
int64_t Integer(const Json& node, const char* key, int64_t fallback) {
    const Json* m = Member(node, key);
    if (!m) return fallback;
    if (m->is_number_integer()) return m->get<int64_t>();
    if (m->is_number_float()) return int64_t(m->get<double>());
    throw std::runtime_error(std::string("not a number: ") + key);
}

// Ids may come as text or as whole numbers, so 7 and "7" both become "7". A missing id gives empty
// text; any other type throws.
std::string IdText(const Json& node, const char* key) {
    const Json* m = Member(node, key);
    if (!m) return "";
    if (m->is_string()) return m->get<std::string>();
    if (m->is_number_integer()) return std::to_string(m->get<int64_t>());
    throw std::runtime_error(std::string("not an id: ") + key);
}

// A package's coins: "items" as {"amount"} or, as a list, the sum of its coin items.
int64_t PackageCoins(const Json& package) {
    const Json* items = Member(package, "items");
    if (!items) return 0;
    if (items->is_object()) return Integer(*items, "amount", 0);
    if (!items->is_array()) throw std::runtime_error("unreadable package items");
    // In a list, an item counts when its name contains "coin" in any letter case. Items "GoldCoin"
    // 50, "Gem" 3 and "coins" 20 give 70. Entries that are not objects, or have no text name, add
    // nothing.
    int64_t sum = 0;
    for (const auto& item : *items) {
        if (!item.is_object()) continue;
        std::string name = item.contains("name") && item["name"].is_string() ? item["name"].get<std::string>() : "";
        // The cast is needed because tolower is undefined for negative char values, which
        // non-ASCII bytes become where char is signed.
        for (auto& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (name.find("coin") != std::string::npos) sum += Integer(item, "amount", 0);
    }
    return sum;
}

// Limits instead of wrapping: 3000000000 becomes 2147483647 and not a negative number.
int ClampInt(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Builds one record from the player's own entry and the match data. A missing result, players
// list, own entry, match, match type or the matching package throws, while most cosmetic and name
// fields may be absent.
MatchHistoryResponse ReadOne(const Json& element, const std::string& myUuid) {
    const Json& result = Object(element, "result");
    const Json* players = Member(result, "players");
    if (!players || !players->is_array()) throw std::runtime_error("no players");
    const Json* own = nullptr;
    // The search does not stop at the first hit, so if the uuid appears twice the last entry is
    // used.
    for (const auto& p : *players)
        if (p.is_object() && p.contains("uuid") && p["uuid"].is_string() && p["uuid"].get<std::string>() == myUuid) own = &p;
    if (!own) throw std::runtime_error("no own entry");
    MatchHistoryResponse m;
    if (const Json* avatar = Member(*own, "avatar")) {
        if (!avatar->is_object()) throw std::runtime_error("unreadable avatar");
        m.CosmeticProfileDataModel.avatarId = IdText(*avatar, "current");
    }
    m.CosmeticProfileDataModel.frameId = IdText(*own, "frame");
    m.CosmeticProfileDataModel.namePlaqueId = IdText(*own, "nameplate");
    if (const Json* won = Member(*own, "won"); won && won->is_boolean()) m.won = won->get<bool>();
    if (const Json* name = Member(*own, "profile_name"); name && name->is_string()) m.profile_name = name->get<std::string>();
    m.CosmeticProfileDataModel.profileName = m.profile_name;
    // An absent role gives 0. A role that is present but not an integer leaves the record's
    // default, and does not reject the match.
    if (const Json* role = Member(*own, "role"); role && role->is_number_integer()) m.role = ClampInt(role->get<int64_t>());
    else if (!role) m.role = 0;
    const Json& match = Object(result, "match");
    const Json* start = Member(match, "start_time");
    const auto parsed = start && start->is_string() ? ParseIsoDateTime(start->get<std::string>()) : std::nullopt;
    // A missing or unreadable start time is replaced by the current time, so the match is still
    // listed. Unlike the start, the end time is read as a number of seconds, with 0 when missing.
    m.startTime = parsed ? *parsed
                         : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Within the years 1 to 9999, so every later date calculation stays in range.
    m.endTime = std::clamp<int64_t>(Integer(match, "end_time", 0), -62135596800, 253402300799);
    m.startTime = std::clamp<int64_t>(m.startTime, -62135596800, 253402300799);
    const Json& type = Object(match, "match_type");
    // Decides which side of the match type applies. A winner's coins are the package plus the
    // entry cost: a package of 100 with an entry cost of 20 shows 120. A loser gets the loser
    // package alone. An entry cost that is not an object counts as 0.
    if (m.won) {
        m.cup = ClampInt(Integer(type, "win_cup", 0));
        const Json* entry = Member(type, "entry_cost");
        const int64_t entryCost = entry && entry->is_object() ? Integer(*entry, "amount", 0) : 0;
        m.coin = ClampInt(PackageCoins(Object(type, "winner_package")) + entryCost);
    } else {
        m.cup = ClampInt(Integer(type, "lose_cup", 0));
        m.coin = ClampInt(PackageCoins(Object(type, "loser_package")));
    }
    return m;
}

}  // namespace

MatchHistoryResponseData ReadMatchHistory(const Json& reply, const std::string& myUuid) {
    // A reply that is not a list fails as a whole, unlike a bad element inside it. An empty list
    // is valid and gives no matches.
    if (!reply.is_array()) throw std::runtime_error("the match history reply is not a list");
    MatchHistoryResponseData data;
    data.myUuid = myUuid;
    for (const auto& element : reply) {
        try {
            data.matchHistories.push_back(ReadOne(element, myUuid));
        } catch (const std::exception& e) {
            // One unreadable match does not hide the others.
            Platform::Debug::LogWarning(std::string(Tag) + "skipped a match: " + e.what());
        }
    }
    return data;
}

MatchHistoryRequest::MatchHistoryRequest(int itemsCount) : GeneralPurposeMainServerRequest(true), itemsCount_(itemsCount) {}

std::string MatchHistoryRequest::GetLink() { return "/api/match/result/history/?limit=" + std::to_string(itemsCount_); }

// An invalid node becomes a JSON null, which ReadMatchHistory rejects by throwing.
void MatchHistoryRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    Succeed(ReadMatchHistory(response.IsValid() ? response.ToJson() : Json(), SocialData::Read<Fields::UUID>()));
}

// Passes the reply on as unparsed text for OpenMatchHistoryPopup. An invalid node becomes the text
// "null", which is valid JSON but not a list, so that function returns false for it.
void MatchHistoryTextRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    Succeed(response.IsValid() ? response.ToJson().dump() : std::string("null"));
}

// Both callbacks may be empty; the wrappers test them before calling.
void SendMatchHistoryRequest(int itemsCount, std::function<void(const std::string&)> onSuccess,
                             std::function<void(const std::string&)> onFailure) {
    auto request = std::make_shared<MatchHistoryTextRequest>(itemsCount);
    request->SendRequest(
        [onSuccess](const std::string& text) {
            if (onSuccess) onSuccess(text);
        },
        [onFailure](const std::string& text) {
            if (onFailure) onFailure(text);
        });
}

bool OpenMatchHistoryPopup(const std::string& replyText) {
    // Parsing without exceptions yields a discarded value for malformed text. That is not a list,
    // so ReadMatchHistory throws inside the try block, and bad text and bad content share one
    // error path.
    const Json reply = Json::parse(replyText, nullptr, false);
    MatchHistoryResponseData data;
    try {
        data = ReadMatchHistory(reply, SocialData::Read<Fields::UUID>());
    } catch (const std::exception& e) {
        Platform::Debug::LogError(std::string("[MatchHistoryPopup]: unreadable history: ") + e.what());
        return false;
    }
    // Reached only once the data has been read, so an unreadable reply opens no empty popup. The
    // result is true only when the popup was opened and filled.
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    auto* popup = popups ? popups->OpenPopup<MatchHistoryPopup>() : nullptr;
    if (!popup) return false;
    popup->Setup(data);
    return true;
}

// Turns the stored seconds into local clock times and a Persian calendar date. The date is taken
// from the start, so a match running past midnight shows the day it began.
MatchHistoryRowTexts FormatMatchHistoryRow(const MatchHistoryResponse& m) {
    using namespace std::chrono;
    auto local = [](int64_t seconds) { return Platform::LocalTimeZone::ToLocal(system_clock::time_point(std::chrono::seconds(seconds))); };
    auto clock = [](system_clock::time_point t) {
        // Rounding down rather than toward zero keeps the time of day positive before 1970 too:
        // one second before the epoch falls on the previous day at 23:59:59.
        const auto day = floor<days>(t);
        const hh_mm_ss hms(floor<seconds>(t - day));
        // Minutes come first in the pair, and the bindings and texts below follow that order.
        // Numbers are not padded, so 14:05 is written as "5 : 14".
        return std::pair<int, int>(int(hms.minutes().count()), int(hms.hours().count()));
    };
    const auto start = local(m.startTime), end = local(m.endTime);
    const auto [startMinute, startHour] = clock(start);
    const auto [endMinute, endHour] = clock(end);
    const year_month_day ymd{floor<days>(start)};
    const JalaliDate jalali = PersianCalendar::FromGregorian({int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))});
    MatchHistoryRowTexts t;
    t.startTime = "شروع:  " + std::to_string(startMinute) + " : " + std::to_string(startHour);
    t.endTime = "پایان:  " + std::to_string(endMinute) + " : " + std::to_string(endHour);
    t.cup = "+ " + std::to_string(m.cup);
    t.coin = "+ " + std::to_string(m.coin);
    t.date = std::to_string(jalali.year) + "/" + std::to_string(jalali.month) + "/" + std::to_string(jalali.day);
    return t;
}

MatchHistoryPopup::MatchHistoryPopup(std::string name) : BasePopup(std::move(name)) {
    // Rows get a container of their own, so clearing them in Setup does not remove the close
    // button.
    rows_ = &ContentRoot().Add<Widget>("Rows");
    ContentRoot().Add<Button>("CloseButton").onClick.AddListener([this] { Close(nullptr, 0.1); });
}

void MatchHistoryPopup::Setup(const MatchHistoryResponseData& data) {
    // Old rows are removed first, so a repeated Setup replaces the list instead of adding to it.
    // Rows keep the order of the reply.
    rows_->DestroyChildren();
    for (const auto& match : data.matchHistories) {
        const auto texts = FormatMatchHistoryRow(match);
        auto& row = rows_->Add<Widget>("Row");
        row.Add<Text>("StartTime", texts.startTime).rightToLeft = true;
        row.Add<Text>("EndTime", texts.endTime).rightToLeft = true;
        row.Add<Text>("Cup", texts.cup);
        row.Add<Text>("Coin", texts.coin);
        row.Add<Text>("Date", texts.date);
        row.Add<Image>("WinState", match.won ? "Won" : "Lose");
        row.Add<Image>("Background", match.won ? "WinBack" : "loseBack");
        row.Add<Text>("Role", std::to_string(match.role));
        row.Add<Text>("Name", match.profile_name).rightToLeft = true;
        row.Add<Image>("Avatar", match.CosmeticProfileDataModel.avatarId);
    }
}

}  // namespace Features::Social
