/*
 * Reads the server's daily reward replies strictly, maps them into streak and milestone tracks,
 * and hands those to the initializer service. Both requests parse a reply through the same reader,
 * which yields either the whole list or the path of the first error. For the data request, the
 * service's callback runs the adapter, which also stores the last claim time, and installs the
 * tracks before reporting success. The claim handler takes its reply only as a sign of success and
 * then sends the analytics event. Callbacks may outlive the object that started them, so those
 * that use members first check a weak pointer to life_.
 */
#include "meta/seasonpass/dailyreward/DailyRewardServer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"

namespace Features::DailyRewardFeature::Scripts {

namespace Controller::Runtime::Application::Data {

namespace {

using Foundation::Json;

// Reads members of one object; the first wrong type is remembered and ends the reading.
struct Reader {
    std::string& error;
    bool ok = true;

    // Absent and null both give nullptr, so the typed readers below leave the output at its
    // default for either.
    const Json* Member(const Json& o, const char* key) {
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return nullptr;
        return &*it;
    }
    // Only the first call writes the path; later failures in the same reply leave it alone. It
    // returns false so that a caller can return its result directly.
    bool Fail(const std::string& path) {
        if (ok) error = path;
        ok = false;
        return false;
    }
    void Int(const Json& o, const char* key, int& out, const std::string& path) {
        const Json* v = Member(o, key);
        if (!v) return;
        if (!v->is_number_integer()) return (void)Fail(path + key);
        // An unsigned value above INT64_MAX would wrap when read as signed: 18446744073709551615
        // would become -1 and pass the range check. Capped at INT64_MAX it is still beyond int and
        // fails on the next line.
        const int64_t n = v->is_number_unsigned() ? int64_t(std::min<uint64_t>(v->get<uint64_t>(), INT64_MAX)) : v->get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return (void)Fail(path + key);
        out = int(n);
    }
    void Int64(const Json& o, const char* key, std::optional<int64_t>& out, const std::string& path) {
        const Json* v = Member(o, key);
        if (!v) return;
        // There is no narrower range here to catch a capped value, so an unsigned number above
        // INT64_MAX is refused outright.
        if (!v->is_number_integer() || (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)))
            return (void)Fail(path + key);
        out = v->get<int64_t>();
    }
    void Text(const Json& o, const char* key, std::string& out, const std::string& path) {
        const Json* v = Member(o, key);
        if (!v) return;
        if (!v->is_string()) return (void)Fail(path + key);
        out = v->get<std::string>();
    }
    void Bool(const Json& o, const char* key, bool& out, const std::string& path) {
        const Json* v = Member(o, key);
        if (!v) return;
        if (!v->is_boolean()) return (void)Fail(path + key);
        out = v->get<bool>();
    }
    // Calls each(element, path) for an object member, or each element of an array member.
    template <class F>
    void Object(const Json& o, const char* key, const std::string& path, F each) {
        const Json* v = Member(o, key);
        if (!v) return;
        if (!v->is_object()) return (void)Fail(path + key);
        // The path grows by the key and a dot, so a bad step in the third package of the first
        // track is reported as "[0].daily_reward_set.packages[2].step".
        each(*v, path + key + ".");
    }
    template <class F>
    void Array(const Json& o, const char* key, const std::string& path, F each) {
        const Json* v = Member(o, key);
        if (!v) return;
        if (!v->is_array()) return (void)Fail(path + key);
        for (size_t i = 0; i < v->size() && ok; ++i) {
            const std::string p = path + key + "[" + std::to_string(i) + "].";
            if (!(*v)[i].is_object()) return (void)Fail(p);
            each((*v)[i], p);
        }
    }
};

}  // namespace

bool ReadDailyRewardDtos(const Json& reply, std::vector<DailyRewardDto>& out, std::string& error) {
    if (!reply.is_array()) {
        error = "expected an array of tracks";
        return false;
    }
    Reader r{error};
    // Filled apart from out, which is replaced only after the whole reply has been read; on
    // failure the caller's list stays as it was.
    std::vector<DailyRewardDto> tracks;
    for (size_t i = 0; i < reply.size() && r.ok; ++i) {
        const std::string p = "[" + std::to_string(i) + "].";
        if (!reply[i].is_object()) return r.Fail(p);
        const Json& t = reply[i];
        DailyRewardDto d;
        r.Int(t, "id", d.Id, p);
        r.Int(t, "last_step", d.LastStep, p);
        r.Int64(t, "last_step_update_time", d.LastStepUpdateTime, p);
        r.Object(t, "daily_reward_set", p, [&](const Json& s, const std::string& sp) {
            r.Int(s, "id", d.DailyRewardSet.Id, sp);
            r.Array(s, "packages", sp, [&](const Json& pk, const std::string& pp) {
                PackageDto package;
                r.Int(pk, "id", package.Id, pp);
                r.Int(pk, "step", package.Step, pp);
                r.Object(pk, "reward_package", pp, [&](const Json& rp, const std::string& rpp) {
                    r.Int(rp, "id", package.RewardPackage.Id, rpp);
                    r.Text(rp, "name", package.RewardPackage.Name, rpp);
                    r.Array(rp, "items", rpp, [&](const Json& it, const std::string& ip) {
                        DailyRewardItemDto item;
                        r.Int(it, "amount", item.Amount, ip);
                        r.Text(it, "name", item.Name, ip);
                        r.Object(it, "currency", ip, [&](const Json& c, const std::string& cp) {
                            r.Int(c, "id", item.Currency.Id, cp);
                            r.Int(c, "type", item.Currency.Type, cp);
                            r.Text(c, "name", item.Currency.Name, cp);
                            r.Int(c, "priority", item.Currency.Priority, cp);
                            r.Object(c, "image", cp, [&](const Json& im, const std::string& imp) {
                                r.Int(im, "id", item.Currency.Image.ImageId, imp);
                            });
                        });
                        package.RewardPackage.Items.push_back(std::move(item));
                    });
                });
                d.DailyRewardSet.Packages.push_back(std::move(package));
            });
        });
        r.Object(t, "daily_reward_definition", p, [&](const Json& df, const std::string& dp) {
            r.Int(df, "id", d.DailyRewardDefinition.Id, dp);
            r.Text(df, "name", d.DailyRewardDefinition.Name, dp);
            r.Int(df, "number_of_steps", d.DailyRewardDefinition.NumberOfSteps, dp);
            r.Bool(df, "is_resettable", d.DailyRewardDefinition.IsResettable, dp);
            r.Bool(df, "has_random_reward_sets", d.DailyRewardDefinition.HasRandomRewardSets, dp);
            r.Text(df, "type", d.DailyRewardDefinition.Type, dp);
        });
        tracks.push_back(std::move(d));
    }
    if (!r.ok) return false;
    out = std::move(tracks);
    return true;
}

}  // namespace Controller::Runtime::Application::Data

namespace Frameworks::Runtime::Main {

namespace {

// Shared by both requests, whose reply records each have a dailyRewardDto member. False tells the
// caller not to pass the reply on.
template <class Reply>
bool ReadReply(const Foundation::JsonNode& response, Reply& reply, const char* who) {
    std::string error;
    if (ReadDailyRewardDtos(response.ToJson(), reply.dailyRewardDto, error)) return true;
    Platform::Debug::LogError(std::string("[") + who + "]: unreadable reply: " + error);
    return false;
}

}  // namespace

void DailyRewardDataGetterRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    DailyRewardDataGetterResponse reply;
    if (ReadReply(response, reply, "DailyRewardDataGetterRequest")) Succeed(reply);
}

DailyRewardClaimRequest::DailyRewardClaimRequest() : GeneralPurposeMainServerRequest(true, "NaN") {
    UseIdempotencyKey();
    // A stored answer to this GET could satisfy a later claim without the server ever seeing it,
    // so caches are told to keep nothing.
    AppendHeader("Cache-Control", "no-store");
}

void DailyRewardClaimRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    DailyRewardClaimResponse reply;
    if (ReadReply(response, reply, "DailyRewardClaimRequest")) Succeed(reply);
}

}  // namespace Frameworks::Runtime::Main

namespace Controller {

namespace Fields = Foundation::DataFields;

DailyRewardAdapter::DailyRewardAdapter() {
    _dailyRewardTypeMappings = {{"Streak", DailyRewardType::Streak}, {"Milestone", DailyRewardType::Milestone}};
}

// A case-blind substring test, not an exact match: "Gold Coins" counts as "coin". An empty
// typeName would match every name.
bool DailyRewardAdapter::IsRewardItemOfType(const std::string& itemName, const std::string& typeName) {
    auto lower = [](std::string s) {
        // tolower is undefined for negative values other than EOF, which a plain char can hold for
        // non-ASCII bytes, hence the cast.
        for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    return lower(itemName).find(lower(typeName)) != std::string::npos;
}

// Takes id and name from the currency but the amount from the item itself. Kinds outside the coin,
// gem and coupon cases give null, which MapDailyRewards leaves out of the package.
std::shared_ptr<const RewardItem> DailyRewardAdapter::MapItem(const DailyRewardItemDto& item) {
    const auto& c = item.Currency;
    // Countable is 0, also the value left when the reply has no type, so the name decides. Coin is
    // tested before gem, and a name holding both becomes a coin reward.
    if (c.Type == int(ServerCurrencyType::Countable)) {
        if (IsRewardItemOfType(c.Name, "coin"))
            return std::make_shared<RewardCurrencyItemImplementation>(c.Id, c.Name, item.Amount, RewardItemType::CoinReward);
        if (IsRewardItemOfType(c.Name, "gem"))
            return std::make_shared<RewardCurrencyItemImplementation>(c.Id, c.Name, item.Amount, RewardItemType::GemReward);
        return nullptr;
    }
    if (c.Type == int(ServerCurrencyType::Coupon) && IsRewardItemOfType(c.Name, "coupon"))
        return std::make_shared<RewardCouponItemImplementation>(c.Id, c.Name, item.Amount, c.Image.ImageId, RewardItemType::CouponReward);
    return nullptr;
}

TrackList DailyRewardAdapter::MapDailyRewards(const std::vector<DailyRewardDto>& dtos) {
    TrackList tracks;
    std::optional<int64_t> lastClaim;
    for (const auto& d : dtos) {
        // Runs before the type checks, so a track that is skipped below still counts towards the
        // last claim time. With times 100, none and 250 the result is 250.
        if (d.LastStepUpdateTime && (!lastClaim || *d.LastStepUpdateTime > *lastClaim)) lastClaim = d.LastStepUpdateTime;
        const std::string& typeText = d.DailyRewardDefinition.Type;
        int type = 0;
        // The type arrives as text holding a number: "1" is the streak, "2" the milestone.
        // from_chars stops at the first character that is not a digit, so the end check is needed
        // to refuse text such as "1a", which would otherwise pass as 1.
        auto [end, ec] = std::from_chars(typeText.data(), typeText.data() + typeText.size(), type);
        if (typeText.empty() || ec != std::errc() || end != typeText.data() + typeText.size()) {
            Platform::Debug::LogWarning("[DailyRewardAdapter]: skipped a track whose type is not a number: \"" + typeText + "\"");
            continue;
        }
        if (type != int(DailyRewardType::Streak) && type != int(DailyRewardType::Milestone)) {
            Platform::Debug::LogWarning("[DailyRewardAdapter]: skipped a track of unknown type " + typeText);
            continue;
        }
        PackageList packages;
        for (const auto& p : d.DailyRewardSet.Packages) {
            RewardItems items;
            for (const auto& i : p.RewardPackage.Items)
                if (auto item = MapItem(i)) items.push_back(std::move(item));
            packages.push_back(std::make_shared<DailyRewardPackageImplementation>(p.RewardPackage.Name, std::move(items),
                                                                                  d.LastStep >= p.Step, p.Step));
        }
        // The level is one past LastStep: with LastStep 3, the packages of steps 1 to 3 have their
        // flag set above and the level is 4. At the largest int the level stays put, since adding
        // one would overflow.
        const int currentLevel = d.LastStep < std::numeric_limits<int>::max() ? d.LastStep + 1 : d.LastStep;
        if (type == int(DailyRewardType::Streak))
            tracks.push_back(std::make_shared<StreakDailyRewardContainer>(d.DailyRewardSet.Id, std::move(packages), currentLevel,
                                                                          d.DailyRewardDefinition.NumberOfSteps));
        else
            tracks.push_back(std::make_shared<MileStoneDailyRewardContainer>(d.DailyRewardSet.Id, std::move(packages), currentLevel,
                                                                             d.DailyRewardDefinition.NumberOfSteps));
    }
    // Writing the empty string too clears a time kept from an earlier reply when no track carries
    // one. Without a DataManager the tracks are still returned.
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        data->SetValueForFieldOfType<Fields::DailyRewardLastClaimTime>(lastClaim ? std::to_string(*lastClaim) : std::string());
    return tracks;
}

}  // namespace Controller

namespace Frameworks::Runtime::Main {

using UseCases::Runtime::Application::Ports::ClaimOutcome;

namespace Service {

// The initializer service is looked up once, here, so it has to be registered before this object
// is built; one added later is not picked up.
DailyRewardDataGetterRequestServiceImplementation::DailyRewardDataGetterRequestServiceImplementation()
    : _dailyRewardInitializerService(
          Foundation::ServiceLocator::TryFind<Controller::Runtime::Application::Service::DailyRewardInitializerService>()) {}

void DailyRewardDataGetterRequestServiceImplementation::SendDailyRewardDataGetterRequest(std::function<void()> onSuccess,
                                                                                         std::function<void()> onFailure) {
    auto request = std::make_shared<DailyRewardDataGetterRequest>();
    request->SendRequest(
        [this, life = std::weak_ptr<int>(life_), onSuccess](const DailyRewardDataGetterResponse& response) {
            // Expired means the service is gone and this dangles, so the reply is ignored and
            // onSuccess is not called. The failure callback uses no member and needs no such
            // check.
            if (life.expired()) return;
            InitializeDailyReward(response);
            if (onSuccess) onSuccess();
        },
        [onFailure](const std::string&) {
            if (onFailure) onFailure();
        });
}

// Mapping comes first, so the last claim time is stored even when no initializer service exists
// and the tracks are dropped.
void DailyRewardDataGetterRequestServiceImplementation::InitializeDailyReward(const DailyRewardDataGetterResponse& response) {
    auto tracks = _dailyRewardAdapter.MapDailyRewards(response.dailyRewardDto);
    if (_dailyRewardInitializerService) _dailyRewardInitializerService->InitializeDailyRewards(std::move(tracks));
    else Platform::Debug::LogError("[DailyRewardDataGetterRequestService]: no initializer service; the tracks are dropped");
}

void DailyRewardDataGetterRequestServiceInstaller::Install() {
    RegisterService(std::make_shared<DailyRewardDataGetterRequestServiceImplementation>(), "DailyRewardDataGetterRequestService");
}

}  // namespace Service

void DailyRewardClaimRequestHandlerImplementation::HandleSuccessfulDailyRewardClaim(TrackKind kind, PackageReadAccess package,
                                                                                   std::function<void(ClaimOutcome)> done) {
    _dailyRewardType = kind;
    _claimedDailyRewardPackageReadAccess = package;
    auto request = std::make_shared<DailyRewardClaimRequest>();
    // Shared by two callbacks that can run after this function has returned, so the flag lives on
    // the heap. The specific error handler sets it, and the failure callback reads it to tell a
    // repeated claim from a real failure.
    auto alreadyClaimed = std::make_shared<bool>(false);
    request->AddSpecificError(AlreadyClaimedCode, [alreadyClaimed](const std::string&) { *alreadyClaimed = true; });
    request->SendRequest(
        [this, life = std::weak_ptr<int>(life_), done](const DailyRewardClaimResponse&) {
            // Only the analytics need this object; done is called even after the handler has gone,
            // since the claim itself went through.
            if (!life.expired()) SendAnalyticsEvents();
            if (done) done(ClaimOutcome::Claimed);
        },
        [alreadyClaimed, done](const std::string& text) {
            if (*alreadyClaimed) {
                Platform::Debug::LogWarning("[DailyRewardClaimRequestHandler]: today's reward was claimed already");
                if (done) done(ClaimOutcome::AlreadyClaimed);
                return;
            }
            Platform::Debug::LogError("[DailyRewardClaimRequestHandler]: the claim failed: " + text);
            if (done) done(ClaimOutcome::Failed);
        });
}

// Falls back rather than skipping the event: set id 0 without a retriever or track, day 0 and an
// empty name without a package.
void DailyRewardClaimRequestHandlerImplementation::SendAnalyticsEvents() {
    int setId = 0;
    if (auto retriever = Foundation::ServiceLocator::TryFind<Controller::Runtime::Application::Service::DailyRewardRetrieverService>())
        if (auto track = retriever->RetrieveDailyRewardContainerWithReadAccess(_dailyRewardType)) setId = track->GetRewardsSetId();
    const auto& p = _claimedDailyRewardPackageReadAccess;
    Foundation::EventManager::PropagateIfRegistered(
        Features::Global::MicroEvents::DailyRewardEvent(TypeText(_dailyRewardType), p ? p->ClaimableDayNumber() : 0,
                                                        std::to_string(setId), p ? p->GetPackageName() : std::string()),
        this);
}

}  // namespace Frameworks::Runtime::Main

}  // namespace Features::DailyRewardFeature::Scripts
