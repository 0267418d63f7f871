/*
 * Builds the requests for reward packages, videos and social links, and turns their JSON replies
 * into small structs that are handed to callbacks. A package or video claim takes a wallet ticket
 * before it is sent, and ApplyTotals passes that ticket to the wallet with the totals of the
 * reply; a link claim asks for a wallet refresh instead. Between calls the classes keep the
 * fetched lists, today's video count and the id of the link row that waits for focus. Links leave
 * through LinkOpener, which first checks the scheme against the loaded settings.
 */
#include "meta/economy/Rewards.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "meta/economy/WalletFeature.h"
#include "platform/core/ApplicationFocus.h"
#include "platform/core/Debug.h"
#include "platform/vendor/AndroidBridge.h"

namespace Features::Economy::Rewards {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char may hold for bytes above 127.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

namespace Wallet = Features::PlayerAssets::Wallet;

// Must be called before a claim is sent, so that the number marks the time of the request and not
// of its reply.
uint64_t Ticket() { return Wallet::WalletFeatureInitializer::Installed()->TakeTicket(); }

}  // namespace

// The flag is separate from the verb because the video and link claims are GET requests that still
// grant something. The key is set up once per object, so a new player action needs a new request.
EconomyRequest::EconomyRequest(HTTPRequestType verb, std::string path, Foundation::JsonObject body, bool stateChanging)
    : GeneralPurposeMainServerRequest(true), verb_(verb), path_(std::move(path)), body_(std::move(body)) {
    if (stateChanging) UseIdempotencyKey();
}

// Adds the stored fields to the body it is given instead of replacing that body. Keys and values
// share one index, so key i goes with value i.
void EconomyRequest::AddParametersToJsonObject(Foundation::JsonObject& body) {
    for (size_t i = 0; i < body_.Keys().size(); ++i) body.Add(body_.Keys()[i], body_[i]);
}

// An empty array returns true and sets nothing. A skipped entry does not make the result false
// either; only a list that is not an array does.
bool ApplyTotals(uint64_t ticket, const Foundation::JsonNode& list) {
    if (!list.IsArray()) {
        Platform::Debug::LogWarning("[Wallet]: a claim reply without its wallet; asking for a refresh");
        // The claim itself was answered, so the server's wallet may have changed. Without the
        // refresh the player could keep seeing the old totals.
        Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
        return false;
    }
    auto wallet = Wallet::WalletFeatureInitializer::Installed();
    for (const auto& entry : list) {
        const auto currency = entry["currency"];
        int64_t amount = 0;
        // TryGetInt64 fills amount as part of the test, so amount is used only once the name and
        // the number have both been found.
        if (!currency.IsObject() || !currency["name"].IsString() || !entry["amount"].TryGetInt64(amount)) {
            Platform::Debug::LogWarning("[Wallet]: skipped a wallet entry of the wrong shape");
            continue;
        }
        // The amount is a total: a claim of 50 by a player who held 100 passes 150 here, not 50.
        wallet->SetTotal(ticket, currency.GetInt("id", 0), currency.GetString("name"),
                         Wallet::Runtime::Adapter::Controllers::ClampAmount(amount, currency.GetString("name")));
    }
    return true;
}

// ---- reward packages ----

std::vector<BasePackageType> PackageClaimer::ReadPackages(const Foundation::JsonNode& reply) {
    std::vector<BasePackageType> out;
    if (!reply.IsArray()) return out;
    for (const auto& element : reply) {
        if (!element.IsObject()) continue;
        BasePackageType p;
        // The id and is_claimed come from the outer element, while the items and is_claimable come
        // from the nested package.
        p.packageId = element.GetInt("id", 0);
        const auto package = element["package"];
        for (const auto& item : package["items"]) {
            const std::string name = Lower(item["currency"].GetString("name"));
            // RewardType knows only these two, so items in other currencies are dropped. The
            // package itself stays, even if that leaves it without items.
            if (name != "coin" && name != "gem") continue;
            p.items.push_back({name == "coin" ? RewardType::Coin : RewardType::Gem, item.GetInt("amount", 0)});
        }
        p.isClaimed = element.GetBoolean("is_claimed", false);
        // A missing is_claimable counts as not claimable, whereas a missing is_claimed counts as
        // not yet claimed.
        if (!package.GetBoolean("is_claimable", false)) continue;
        out.push_back(std::move(p));
    }
    return out;
}

void PackageClaimer::GetRewardPackages(std::function<void()> onComplete, std::function<void()> onFail) {
    // Emptied before the request goes out, so the getters return nothing while it runs and after
    // it fails.
    allOfPlayerPackages.clear();
    auto request = std::make_shared<EconomyRequest>(HTTPRequestType::GET, "/api/player/reward/package/");
    request->SetHandleError(false);
    request->SendRequest(
        [this, onComplete](const Foundation::JsonNode& reply) {
            // Stored before onComplete runs, so the callback can already use the getters.
            allOfPlayerPackages = ReadPackages(reply);
            if (onComplete) onComplete();
        },
        [onFail](const std::string&) {
            if (onFail) onFail();
        });
}

// Returns copies, which a later fetch does not change. ClaimPackageOfId leaves the stored flags
// alone, so a claimed package moves to the other list only when GetRewardPackages has read it
// anew.
std::vector<BasePackageType> PackageClaimer::GetAllUnclaimedPackages() const {
    std::vector<BasePackageType> out;
    for (const auto& p : allOfPlayerPackages)
        if (!p.isClaimed) out.push_back(p);
    return out;
}

std::vector<BasePackageType> PackageClaimer::GetAllClaimedPackages() const {
    std::vector<BasePackageType> out;
    for (const auto& p : allOfPlayerPackages)
        if (p.isClaimed) out.push_back(p);
    return out;
}

// Fills the result from two parts of the reply: updated_wallet gives the new totals and the items
// of the claimed package give the deltas. With 100 coins held and a package of 50, newCoinAmount
// is 150 and deltaCoinAmount is 50. A currency the reply does not mention keeps its 0, and its
// name stays unset.
void PackageClaimer::ClaimPackageOfId(int id, std::function<void(const ClaimRewardResponseData&)> onSuccess,
                                      std::function<void(const std::string&)> onFail) {
    Foundation::JsonObject body;
    body.Add("player_reward_id", id);
    auto request = std::make_shared<EconomyRequest>(HTTPRequestType::POST, "/api/player/claim/reward/", body, true);
    request->SetHandleError(false);
    const uint64_t ticket = Ticket();
    request->SendRequest(
        [onSuccess, ticket](const Foundation::JsonNode& reply) {
            ClaimRewardResponseData data;
            for (const auto& entry : reply["updated_wallet"]) {
                const std::string name = Lower(entry["currency"].GetString("name"));
                if (name == "coin") data.newCoinAmount = entry.GetInt("amount", 0);
                if (name == "gem") data.newGemAmount = entry.GetInt("amount", 0);
            }
            for (const auto& item : reply["package_claim_result"]["package"]["items"]) {
                const std::string name = item["currency"].GetString("name");
                // Only the comparison is in lower case; the stored name keeps the server's
                // spelling. The comma puts both assignments under the one condition.
                if (Lower(name) == "coin") data.deltaCoinAmount = item.GetInt("amount", 0), data.coinCurrencyName = name;
                if (Lower(name) == "gem") data.deltaGemAmount = item.GetInt("amount", 0), data.gemCurrencyName = name;
            }
            // The totals, never the deltas: a refresh may already hold the grant.
            ApplyTotals(ticket, reply["updated_wallet"]);
            // Runs after ApplyTotals, so a callback that reads the wallet comes after the reply's
            // totals were passed on.
            if (onSuccess) onSuccess(data);
        },
        [onFail](const std::string& text) {
            if (onFail) onFail(text);
        });
}

// ---- videos ----

void VideoRewards::CanWatch(std::function<void(const VideoState&)> done, std::function<void(const std::string&)> fail) {
    auto request = std::make_shared<EconomyRequest>(HTTPRequestType::GET, "/api/reward/package/can_watch_video/");
    request->SendRequest(
        [this, done](const Foundation::JsonNode& reply) {
            VideoState s;
            // The reply has two forms, told apart by the presence of this key and not by its
            // value. With the key, only nextTime is filled, available stays false and the stored
            // count is left as it was. Without it a video may be watched, and the count and id are
            // read.
            if (reply.ContainsKey("next_ads_video_time")) {
                s.nextTime = reply.GetLong("next_ads_video_time", 0);
            } else {
                s.available = true;
                s.adsCount = reply.GetInt("ads_count", 0);
                s.id = reply.GetInt("id", -1);
                SetAdsCount(s.adsCount);  // the server's count
                Platform::Debug::Log("[Video]: may watch; permit " + std::to_string(s.id));
            }
            if (done) done(s);
        },
        [fail](const std::string& text) {
            if (fail) fail(text);
        });
}

void VideoRewards::Packages(std::function<void(const std::vector<VideoPackage>&)> done, std::function<void(const std::string&)> fail) {
    auto request = std::make_shared<EconomyRequest>(HTTPRequestType::GET, "/api/reward/package/list_with_item/");
    request->SendRequest(
        [done](const Foundation::JsonNode& reply) {
            std::vector<VideoPackage> out;
            for (const auto& p : reply) {
                // A package without a type reads as 0 and is left out as well.
                if (!p.IsObject() || p.GetInt("type", 0) != 4) continue;
                // Only the first item is read, so the currency, amount and unit below all describe
                // that one.
                const auto item = p["items"][0];
                VideoPackage v{p.GetInt("id", 0), p.GetString("name"), item["currency"].GetString("name"), p["image"].GetString("id"),
                               item.GetInt("amount", 0)};
                v.priority = p["priorty"].Value();
                v.weight = p.GetFloat("weight", 0);
                // No unit object gives 0, a unit named "Gem" gives 0 and one named "coin" gives 1.
                v.unitName = item["unit"].IsObject() && Lower(item["unit"].GetString("name")) != "gem" ? 1 : 0;
                out.push_back(std::move(v));
            }
            if (done) done(out);
        },
        [fail](const std::string& text) {
            if (fail) fail(text);
        });
}

// On success the wallet takes the reply's totals, the daily count drops by one and done gets the
// raw reply, in that order. A count of 3 becomes 2, and 0 stays 0. A failure touches neither the
// wallet nor the count.
void VideoRewards::Claim(int packageId, std::function<void(const Foundation::JsonNode&)> done,
                         std::function<void(const std::string&)> fail) {
    auto request = std::make_shared<EconomyRequest>(
        HTTPRequestType::GET, "/api/reward/package/" + std::to_string(packageId) + "/claim_watch_video/", Foundation::JsonObject{}, true);
    const uint64_t ticket = Ticket();
    request->SendRequest(
        [this, done, ticket](const Foundation::JsonNode& reply) {
            // The result is not tested: even when the wallet list is unreadable the reward was
            // claimed, so the count below must still drop.
            ApplyTotals(ticket, reply["wallet"]);
            // Only a claimed reward uses one of today's videos.
            if (AdsCount() > 0) SetAdsCount(AdsCount() - 1);
            if (done) done(reply);
        },
        [fail](const std::string& text) {
            if (fail) fail(text);
        });
}

int VideoRewards::AdsCount() const {
    // Looked up on each call, so the data manager's field is used as soon as a manager is
    // registered, and adsCount_ only while there is none.
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        return data->GetFieldOfType<Foundation::DataFields::AdsCount>().value;
    return adsCount_;
}

void VideoRewards::SetAdsCount(int count) {
    // Written in both cases, so the count is still known when no data manager is found.
    adsCount_ = count;
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        data->SetValueForFieldOfType<Foundation::DataFields::AdsCount>(count);
}

// ---- links ----

std::string LinkSettings::DefaultFile() {
#ifdef PARDAVEL_META_ASSETS_DIR
    return std::string(PARDAVEL_META_ASSETS_DIR) + "/LinkSettings.json";
#else
    // A relative path, so it depends on the working directory of the process.
    return "meta/startup/assets/LinkSettings.json";
#endif
}

LinkSettings LinkSettings::Load(const std::string& file) {
    // Starts from the member defaults, so each early return below still gives usable settings.
    LinkSettings settings;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Platform::Debug::LogWarning("[Links]: no settings at " + file + "; the defaults hold");
        return settings;
    }
    std::stringstream text;
    text << in.rdbuf();
    const auto json = Foundation::JsonNode::ParseJsonString(text.str());
    // JSON of another kind, such as a list at the top level, counts as unreadable too.
    if (!json.IsObject()) {
        Platform::Debug::LogError("[Links]: cannot read " + file + "; the defaults hold");
        return settings;
    }
    if (json["allowed_schemes"].IsArray()) {
        // The file's list replaces the default instead of adding to it: a list holding only
        // "mailto" drops "tg". Without the key, or when it is not an array, the default stays.
        settings.allowedSchemes.clear();
        for (const auto& scheme : json["allowed_schemes"])
            if (scheme.IsString()) settings.allowedSchemes.push_back(scheme.Value());
    }
    settings.videoTutorialLink = json.GetString("video_tutorial_link", "");
    return settings;
}

// The settings are read once, at the first call, so later edits of the file are not seen by a
// running game. The reference gives callers the live list, and a change to it affects the next
// Open.
std::vector<std::string>& LinkOpener::AllowedSchemes() {
    static std::vector<std::string> schemes = LinkSettings::Load().allowedSchemes;
    return schemes;
}

bool LinkOpener::Open(const std::string& url) {
    const auto colon = url.find(':');
    // The scheme is the text before the first colon in lower case, so "HTTPS:" and "https:" are
    // treated alike. Without a colon it is empty.
    const std::string scheme = colon == std::string::npos ? std::string() : Lower(url.substr(0, colon));
    // Fixed in code, so a settings file cannot take "https" away.
    bool allowed = scheme == "https";
    for (const auto& s : AllowedSchemes()) allowed = allowed || scheme == Lower(s);
    // A space, tab or line break anywhere refuses the link whatever its scheme, so the log may
    // name a scheme that is on the list.
    if (!allowed || url.find_first_of(" \r\n\t") != std::string::npos) {
        Platform::Debug::LogError("[Links]: refused to open a link of scheme \"" + scheme + "\"");
        return false;
    }
    Platform::Vendor::AndroidBridge::Shared().OpenURL(url);
    // Tells that the link was handed to the platform, not that a page was shown.
    return true;
}

MediaLinks::MediaLinks() {
    // The lambda holds a plain this, so the listener must not outlive the object. The returned id
    // is kept for the destructor, which removes it.
    focusListener_ = Platform::ApplicationFocus::AddFocusListener([this](bool gained) { OnFocus(gained); });
}

MediaLinks::~MediaLinks() { Platform::ApplicationFocus::RemoveListener(focusListener_); }

void MediaLinks::Load(std::function<void()> done, std::function<void(const std::string&)> fail) {
    auto request = std::make_shared<EconomyRequest>(HTTPRequestType::GET, "/api/media_link/");
    request->SendRequest(
        [this, done](const Foundation::JsonNode& reply) {
            // The claimed ids arrive in a list apart from the links, so they are gathered first
            // and looked up per link. With 3 and 5 in the set, link 5 is marked claimed and link 4
            // is not.
            std::set<int> claimed;
            for (const auto& id : reply["already_media_link_claimed"]) {
                int64_t v = 0;
                if (id.TryGetInt64(v)) claimed.insert(int(v));
            }
            // Cleared only once a reply is here, so a failed load keeps the old rows. The flags
            // set by Claim are replaced by the server's.
            links_.clear();
            for (const auto& l : reply["links"]) {
                if (!l.IsObject()) continue;
                MediaLink link{l.GetInt("id", 0), l.GetString("name"), l.GetString("url"), {}, false};
                for (const auto& item : l["reward"]["items"]) link.items.push_back({item["currency"].GetString("name"), item.GetInt("amount", 0)});
                link.claimed = claimed.count(link.id) > 0;
                links_.push_back(std::move(link));
            }
            if (done) done();
        },
        [fail](const std::string& text) {
            if (fail) fail(text);
        });
}

// Returns true when the link was opened, also for a row already claimed. An unknown id or a
// refused link returns false and leaves waiting_ as it was.
bool MediaLinks::OnRowClicked(int id) {
    for (const auto& l : links_) {
        if (l.id != id) continue;
        if (!LinkOpener::Open(l.url)) return false;
        // Set only after Open accepted the link, so a refused one earns no reward. There is one
        // slot: opening a second unclaimed link before focus returns replaces the first.
        if (!l.claimed) waiting_ = id;
        return true;
    }
    return false;
}

void MediaLinks::OnFocus(bool gained) {
    if (!gained || !waiting_) return;
    const int id = *waiting_;
    // Cleared before the claim, so a further focus signal sends no second one. If the claim fails,
    // the row must be opened again to retry this way.
    waiting_.reset();
    Claim(id);
}

void MediaLinks::Claim(int id, std::function<void(const Foundation::JsonNode&)> done, std::function<void(const std::string&)> fail) {
    auto request = std::make_shared<EconomyRequest>(HTTPRequestType::GET, "/api/media_link/" + std::to_string(id) + "/reward",
                                                    Foundation::JsonObject{}, true);
    // The reply may come after this object is gone. life_ dies with the object, so expired() tells
    // the callbacks to leave before they touch a member. The pointer must be weak: a shared copy
    // would keep the token alive and the test would never fire.
    std::weak_ptr<int> life = life_;
    request->SendRequest(
        [this, life, id, done](const Foundation::JsonNode& reply) {
            if (life.expired()) return;
            // Granted: the row is claimed whatever the wallet refresh does.
            for (auto& l : links_)
                if (l.id == id) l.claimed = true;
            // The totals are fetched anew instead of being read from this reply, which is why no
            // ticket is taken here.
            Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
            // The object-wide handler runs before the caller's own. A claim started by OnFocus
            // passes no callbacks, so it is reported only here.
            if (onClaimed) onClaimed(id, reply);
            if (done) done(reply);
        },
        [this, life, id, fail](const std::string& text) {
            if (life.expired()) return;
            if (onClaimFailed) onClaimFailed(id, text);
            if (fail) fail(text);
        });
}

}  // namespace Features::Economy::Rewards
