#pragma once
// What grants the player currency from the main server: reward packages and their claimer,
// rewarded videos and the social links with rewards, and the link opener. Every claim carries
// one Idempotency-Key per player action; a claim's reply gives the wallet's totals, which the
// wallet takes (its deltas only tell what was granted).
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/JsonNode.h"
#include "foundation/ServiceLocator.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Features::Economy::Rewards {

// A main-server request whose reply is the JSON itself.
class EconomyRequest : public GeneralPurposeMainServerRequest<Foundation::JsonNode> {
public:
    EconomyRequest(HTTPRequestType verb, std::string path, Foundation::JsonObject body = {}, bool stateChanging = false);
    std::string GetLink() override { return path_; }
    HTTPRequestType GetRequestType() override { return verb_; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override;
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { Succeed(response); }

private:
    HTTPRequestType verb_;
    std::string path_;
    Foundation::JsonObject body_;
};

enum class RewardType { Coin = 0, Gem = 1 };
struct PackageItem {
    RewardType itemType = RewardType::Coin;
    int amount = 0;
};
struct BasePackageType {
    int typeCode = 123;
    bool isClaimed = false;
    int packageId = 0;
    std::vector<PackageItem> items;
};

// Reads a wallet list of a reply ("updated_wallet", "wallet") and sets the wallet's totals; the
// ticket was taken when the request was sent. False when the list was not readable.
bool ApplyTotals(uint64_t ticket, const Foundation::JsonNode& list);

struct ClaimRewardResponseData {
    int newCoinAmount = 0, newGemAmount = 0, deltaCoinAmount = 0, deltaGemAmount = 0;
    std::optional<std::string> gemCurrencyName, coinCurrencyName;
};

class PackageClaimer : public Foundation::IService {
public:
    // A missing list is empty; an element not claimable is left out.
    static std::vector<BasePackageType> ReadPackages(const Foundation::JsonNode& reply);
    void GetRewardPackages(std::function<void()> onComplete, std::function<void()> onFail);
    const std::vector<BasePackageType>& GetAllRewardPackages() const { return allOfPlayerPackages; }
    std::vector<BasePackageType> GetAllUnclaimedPackages() const;
    std::vector<BasePackageType> GetAllClaimedPackages() const;
    // One press, one key: the request keeps it through its re-sends.
    void ClaimPackageOfId(int id, std::function<void(const ClaimRewardResponseData&)> onSuccess,
                          std::function<void(const std::string&)> onFail);

private:
    std::vector<BasePackageType> allOfPlayerPackages;
};

// The rewarded videos: whether one may be watched, the type-4 packages, and the claim.
struct VideoState {
    bool available = false;
    int64_t nextTime = 0;  // Unix seconds, when not available
    int adsCount = 0;
    int id = -1;  // only logged
};
struct VideoPackage {
    int id = 0;
    std::string name, currency, imageId;
    int amount = 0;
    std::string priority;
    float weight = 0;
    // 1 when the item names a unit other than gems.
    int unitName = 0;
};
class VideoRewards : public Foundation::IService {
public:
    void CanWatch(std::function<void(const VideoState&)> done, std::function<void(const std::string&)> fail);
    void Packages(std::function<void(const std::vector<VideoPackage>&)> done, std::function<void(const std::string&)> fail);
    // To the tile's package, after the video played to its end.
    void Claim(int packageId, std::function<void(const Foundation::JsonNode&)> done, std::function<void(const std::string&)> fail);
    // The server's count of videos left today, kept in the data field AdsCount when a data
    // manager is registered.
    int AdsCount() const;

private:
    void SetAdsCount(int count);
    int adsCount_ = 0;
};

// The links' settings (an asset): the schemes besides "https" that the link opener takes, and
// the video tutorial's page of the menu (empty by default: the row then opens nothing).
struct LinkSettings {
    std::vector<std::string> allowedSchemes{"tg"};
    std::string videoTutorialLink;
    static std::string DefaultFile();
    // A missing or unreadable file gives the defaults, logged.
    static LinkSettings Load(const std::string& file = DefaultFile());
};

// Opens links of the server: "https" and the schemes of a setting ("tg" by default); any other
// is refused and logged.
class LinkOpener {
public:
    static std::vector<std::string>& AllowedSchemes();
    static bool Open(const std::string& url);
};

struct MediaLink {
    int id = 0;
    std::string name, url;
    std::vector<std::pair<std::string, int>> items;
    bool claimed = false;
};
// The social links with rewards: a row opens its link; when the app's focus comes back the
// reward is claimed once, and the row is marked claimed on the reward's reply.
class MediaLinks : public Foundation::IService {
public:
    // Listens to the platform's focus signal.
    MediaLinks();
    ~MediaLinks() override;
    void Load(std::function<void()> done, std::function<void(const std::string&)> fail);
    const std::vector<MediaLink>& Links() const { return links_; }
    // Opens the link; the claim waits for the focus to return (OnFocus).
    bool OnRowClicked(int id);
    void OnFocus(bool gained);
    std::function<void(int id, const Foundation::JsonNode& reply)> onClaimed;
    std::function<void(int id, const std::string& text)> onClaimFailed;
    // The link's reward (one key per claim); the link is marked claimed on the reply.
    void Claim(int id, std::function<void(const Foundation::JsonNode&)> done = nullptr,
               std::function<void(const std::string&)> fail = nullptr);

private:
    std::vector<MediaLink> links_;
    std::optional<int> waiting_;
    int focusListener_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Features::Economy::Rewards
