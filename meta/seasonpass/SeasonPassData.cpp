/*
 * Carries season pass data from server JSON to the records shown on screen. Three read functions
 * parse the season, its levels and the player's status into plain structures; the adapter joins
 * the three into one model; the generator walks that model step by step to build tier lists,
 * subscription previews and counts. Readers report bad input by returning false with a message and
 * leave the output untouched, while the adapter and the reward conversion throw. Range checks made
 * while reading matter later, because the adapter narrows several 64-bit values to int without
 * checking again.
 */
#include "meta/seasonpass/SeasonPassData.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "meta/seasonpass/SeasonPassServices.h"
#include "platform/core/Debug.h"

namespace Features::SeasonPass {

namespace {

using Foundation::JsonSerializer;

// A reader that remembers the first fault.
struct Reader {
    // Refers to the caller's string, which is written on the first fault and otherwise left as it
    // was.
    std::string& error;
    bool ok = true;

    // Returns false in every case so that a caller can write return r.Fail(...). Later faults do
    // not replace the first message, which is usually the one that explains the others.
    bool Fail(const std::string& what) {
        if (ok) error = what;
        ok = false;
        return false;
    }
    // Treats a missing member and an explicit null alike, so in both cases the field readers leave
    // the target at its default without a fault.
    const Json* Member(const Json& o, const char* key) {
        if (!o.is_object()) return nullptr;
        const Json* m = JsonSerializer::FindMember(o, key);
        return m && !m->is_null() ? m : nullptr;
    }
    // With fitsInt set, a value outside the int range is a fault: 3000000000 is refused because
    // the limit is 2147483647. Pass false for values that stay 64-bit. On a fault, out keeps its
    // former value.
    void Int(const Json& o, const char* key, int64_t& out, bool fitsInt = true) {
        const Json* m = Member(o, key);
        if (!m) return;
        if (!m->is_number_integer()) {
            Fail(std::string(key) + ": expected an integer");
            return;
        }
        const int64_t v = m->get<int64_t>();
        if (fitsInt && (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())) {
            Fail(std::string(key) + ": out of range");
            return;
        }
        out = v;
    }
    // Accepts whole numbers as well as fractions, so a price of 5 and a price of 4.99 both read.
    void Number(const Json& o, const char* key, double& out) {
        const Json* m = Member(o, key);
        if (!m) return;
        if (!m->is_number()) {
            Fail(std::string(key) + ": expected a number");
            return;
        }
        out = m->get<double>();
    }
    void Text(const Json& o, const char* key, std::string& out) {
        const Json* m = Member(o, key);
        if (!m) return;
        if (!m->is_string()) {
            Fail(std::string(key) + ": expected a text");
            return;
        }
        out = m->get<std::string>();
    }
    // Null means absent or of the wrong type; only the second records a fault. Callers skip the
    // section either way and learn of the fault from ok at the end.
    const Json* Object(const Json& o, const char* key) {
        const Json* m = Member(o, key);
        if (m && !m->is_object()) Fail(std::string(key) + ": expected an object");
        return m && m->is_object() ? m : nullptr;
    }
    const Json* Array(const Json& o, const char* key) {
        const Json* m = Member(o, key);
        if (m && !m->is_array()) Fail(std::string(key) + ": expected a list");
        return m && m->is_array() ? m : nullptr;
    }
    // An image object's "id", text or number.
    void ImageId(const Json& o, const char* key, std::string& out) {
        const Json* image = Object(o, key);
        if (!image) return;
        const Json* id = Member(*image, "id");
        if (!id) return;
        if (id->is_string()) out = id->get<std::string>();
        else if (id->is_number_integer()) out = std::to_string(id->get<int64_t>());
        else Fail("image.id: expected a text");
    }
};

// After a fault the package stays partly default and the caller still appends it. That has no
// effect, because ReadSeasonPassDto discards the whole result when ok is false.
void ReadPackage(Reader& r, const Json& j, SubscriptionPackage& p) {
    if (!j.is_object()) {
        r.Fail("shop_packages: expected objects");
        return;
    }
    r.Int(j, "id", p.id, false);
    // badgeName is assigned when a badge object exists, even if that object has no Name; without a
    // badge it keeps its default.
    if (const Json* badge = r.Object(j, "badge")) {
        std::string name;
        r.Text(*badge, "Name", name);
        p.badgeName = name;
    }
    r.Number(j, "price", p.price);
    r.ImageId(j, "image", p.imageId);
    r.Text(j, "sku", p.sku);
    r.Text(j, "type_display_value", p.typeDisplayValue);
    r.Text(j, "adjust_event_id", p.adjustEventId);
    r.Text(j, "name", p.name);
    r.Int(j, "priority", p.priority, false);
}

// Every section is optional: a missing page keeps its default texts, while a page of the wrong
// type makes the whole season fail to read.
void ReadConfig(Reader& r, const Json& j, ConfigDto& c) {
    r.Text(j, "seasonPassMetaIconTitle", c.seasonPassMetaIconTitle);
    r.Text(j, "currencyImageURL", c.currencyImageURL);
    r.Text(j, "metaIconImageURL", c.metaIconImageURL);
    if (const Json* m = r.Object(j, "mainPage")) {
        r.Text(*m, "titleImageURL", c.mainPage.titleImageURL);
        r.Text(*m, "headerBannerURL", c.mainPage.headerBannerURL);
        r.Text(*m, "premiumPurchaseButtonText", c.mainPage.premiumPurchaseButtonText);
    }
    if (const Json* m = r.Object(j, "introPage")) {
        r.Text(*m, "titleImageURL", c.introPage.titleImageURL);
        r.Text(*m, "description", c.introPage.description);
        r.Text(*m, "panelImageURL", c.introPage.panelImageURL);
    }
    if (const Json* m = r.Object(j, "subscriptionPage")) {
        r.Text(*m, "title", c.subscriptionPage.title);
        r.Text(*m, "specialRewardDescription", c.subscriptionPage.specialRewardDescription);
    }
    if (const Json* m = r.Object(j, "endNoticePage")) {
        r.Text(*m, "titleImageURL", c.endNoticePage.titleImageURL);
        r.Text(*m, "panelImageURL", c.endNoticePage.panelImageURL);
        r.Text(*m, "description", c.endNoticePage.description);
        r.Int(*m, "day_count_before_end_of_event_notifying", c.endNoticePage.dayCountBeforeEnd);
    }
    if (const Json* m = r.Object(j, "tutorialPage")) {
        r.Text(*m, "title", c.tutorialPage.title);
        r.Text(*m, "description", c.tutorialPage.description);
    }
}

DateTime FromUnix(int64_t seconds) { return Foundation::Utility::GetDateTime(seconds); }

}  // namespace

// Fills a local structure and moves it to out at the very end, so a failed read cannot leave the
// caller with half a season.
bool ReadSeasonPassDto(const Json& j, SeasonPassDto& out, std::string& error) {
    Reader r{error};
    SeasonPassDto d;
    if (!j.is_object()) return r.Fail("season: expected an object");
    int64_t id = 0;
    // Tested first so that d.id stays unset when the server sends none; assigning the local 0
    // would hide the difference.
    if (r.Member(j, "id")) {
        r.Int(j, "id", id);
        d.id = id;
    }
    if (const Json* sp = r.Object(j, "season_pass")) {
        SeasonPassSpecificDto s;
        r.Text(*sp, "name", s.name);
        if (const Json* config = r.Object(*sp, "config")) {
            ConfigDto c;
            ReadConfig(r, *config, c);
            s.config = std::move(c);
        }
        d.seasonPass = std::move(s);
    }
    if (const Json* start = r.Member(j, "start_date")) {
        // A decimal text of Unix seconds (a plain number is read too).
        if (start->is_number_integer()) {
            d.startDate = start->get<int64_t>();
        } else if (start->is_string()) {
            // std::stoll stops at the first character it cannot use, so used is compared with the
            // length: "1700000000abc" gives 10 used of 13 characters and is refused. Text that is
            // not a number, or is too large, throws and also ends as a fault.
            const std::string t = start->get<std::string>();
            size_t used = 0;
            try {
                d.startDate = std::stoll(t, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0 || used != t.size()) r.Fail("start_date: expected decimal seconds");
        } else {
            r.Fail("start_date: expected decimal seconds");
        }
        // The adapter later converts this value to a DateTime without a check, so an
        // unrepresentable time has to be refused here.
        if (!Foundation::Utility::IsRepresentableUnixTime(d.startDate)) r.Fail("start_date: out of range");
    }
    r.Int(j, "duration", d.duration, false);
    // The upper limit is 3153600000 seconds, a hundred years of 365 days. That exceeds int, hence
    // the 64-bit factor and the unrestricted read above.
    if (d.duration < 0 || d.duration > int64_t(100) * 365 * 86400) r.Fail("duration: out of range");
    if (const Json* plans = r.Array(j, "plans"))
        for (const auto& p : *plans) {
            if (!p.is_object()) {
                r.Fail("plans: expected objects");
                break;
            }
            SeasonPassPlanDto plan;
            r.Int(p, "id", plan.id, false);
            r.Int(p, "plan_type", plan.planType, false);
            if (const Json* packages = r.Array(p, "shop_packages"))
                for (const auto& pk : *packages) {
                    SubscriptionPackage package;
                    ReadPackage(r, pk, package);
                    plan.shopPackages.push_back(std::move(package));
                }
            d.plans.push_back(std::move(plan));
        }
    // Field readers go on after a fault, so this single test covers all of them.
    if (!r.ok) return false;
    out = std::move(d);
    return true;
}

bool ReadSeasonPassDetailDto(const Json& j, SeasonPassDetailDto& out, std::string& error) {
    Reader r{error};
    if (!j.is_object()) return r.Fail("detail: expected an object");
    SeasonPassDetailDto d;
    if (const Json* levels = r.Array(j, "levels")) {
        // Creating the list first keeps an empty "levels" apart from a missing one; the adapter
        // refuses both.
        d.levels.emplace();
        for (const auto& l : *levels) {
            // These early returns are equivalent to a fault found by a field reader: out is
            // untouched, and if an earlier fault exists its message is the one kept.
            if (!l.is_object()) return r.Fail("levels: expected objects");
            LevelDto level;
            r.Int(l, "id", level.id, false);
            r.Int(l, "level_number", level.levelNumber);
            r.Int(l, "required_score", level.requiredScore);
            // BuildTierData visits every step from 0 to the highest level number, so this limit
            // also bounds the length of that loop.
            if (level.levelNumber < 0 || level.levelNumber > 100000) r.Fail("level_number: out of range");
            if (const Json* rewards = r.Array(l, "rewards"))
                for (const auto& rw : *rewards) {
                    if (!rw.is_object()) return r.Fail("rewards: expected objects");
                    RewardDto reward;
                    // Read with the int check because the adapter narrows the reward id to int.
                    // The level id above is not narrowed and is read without it.
                    r.Int(rw, "id", reward.id);
                    r.Int(rw, "subscription_type", reward.subscriptionType, false);
                    if (const Json* package = r.Object(rw, "reward_package")) {
                        // A package without "items" gives an empty list and a missing package
                        // gives none; CreateSeasonPassReward turns both into a null reward.
                        reward.items.emplace();
                        if (const Json* items = r.Array(*package, "items"))
                            for (const auto& it : *items) {
                                if (!it.is_object()) return r.Fail("items: expected objects");
                                ItemDto item;
                                if (const Json* c = r.Object(it, "currency")) {
                                    r.Int(*c, "id", item.currencyId, false);
                                    r.Int(*c, "type", item.currencyType, false);
                                    r.Text(*c, "name", item.currencyName);
                                    r.ImageId(*c, "image", item.currencyImageId);
                                }
                                r.Int(it, "amount", item.amount, false);
                                r.Text(it, "name", item.name);
                                reward.items->push_back(std::move(item));
                            }
                    }
                    level.rewards.push_back(std::move(reward));
                }
            d.levels->push_back(std::move(level));
        }
    }
    if (!r.ok) return false;
    out = std::move(d);
    return true;
}

// Only the score is held to the int range, since the adapter narrows it. Claimed ids stay 64-bit
// and are compared with reward ids at that width.
bool ReadSeasonPassPlayerStatusDto(const Json& j, SeasonPassPlayerStatusDto& out, std::string& error) {
    Reader r{error};
    if (!j.is_object()) return r.Fail("status: expected an object");
    SeasonPassPlayerStatusDto d;
    r.Int(j, "score", d.score);
    r.Int(j, "subscription_type", d.subscriptionType, false);
    if (const Json* claimed = r.Array(j, "claimed_rewards"))
        for (const auto& c : *claimed) {
            if (!c.is_number_integer()) return r.Fail("claimed_rewards: expected integers");
            d.claimedRewards.push_back(c.get<int64_t>());
        }
    if (!r.ok) return false;
    out = std::move(d);
    return true;
}

// ---- adapter ----

std::shared_ptr<SeasonPassModel> SeasonPassDataAdapter::Convert(const SeasonPassDetailDto& detail, const SeasonPassDto& season,
                                                                const SeasonPassPlayerStatusDto& status) const {
    // These three parts are optional when read but required for a model, so their absence throws
    // here. Later lines dereference them without further tests.
    if (!season.seasonPass) throw SeasonPassConversionError("the season has no \"season_pass\"");
    if (!season.seasonPass->config) throw SeasonPassConversionError("the season has no \"config\"");
    if (!detail.levels || detail.levels->empty()) throw SeasonPassConversionError("the season has no levels");
    // Type 1 gives both kinds, since Premium includes Free, and 0 gives Free alone. Any other
    // value leaves the list empty, so the model starts with no held kind.
    std::vector<SubscriptionKind> kinds;
    if (status.subscriptionType == 1) kinds = {SubscriptionKind::Free, SubscriptionKind::Premium};
    else if (status.subscriptionType == 0) kinds = {SubscriptionKind::Free};
    TierList tiers = CreateTiers(*detail.levels, int(status.score), status.claimedRewards);
    int finalStep = 0;
    // The final step is the highest level number, not the number of levels, and the list need not
    // be sorted: levels 2, 5 and 1 give 5.
    for (const auto& l : *detail.levels) finalStep = std::max(finalStep, int(l.levelNumber));
    const DateTime start = FromUnix(season.startDate);
    // The server sends a length, not an end: a start of 1700000000 with a duration of 2592000
    // finishes at 1702592000, 30 days later.
    const DateTime finish = start + std::chrono::seconds(season.duration);
    return std::make_shared<SeasonPassModelImplementation>(int(season.id.value_or(0)), season.seasonPass->name, kinds,
                                                           std::move(tiers), int(status.score), start, finish, finalStep);
}

// Makes one tier per reward, not per level: a level with a Free and a Premium reward gives two
// tiers with the same step, and a level without rewards gives none.
TierList SeasonPassDataAdapter::CreateTiers(const std::vector<LevelDto>& levels, int score,
                                            const std::vector<int64_t>& claimed) const {
    TierList tiers;
    for (const auto& level : levels)
        for (const auto& reward : level.rewards) {
            const int required = int(level.requiredScore);
            const bool isClaimed = std::find(claimed.begin(), claimed.end(), reward.id) != claimed.end();
            // Progress is capped at the requirement: with a score of 250, a tier needing 100 gets
            // 100 of 100 and a tier needing 400 gets 250 of 400.
            tiers.push_back(std::make_shared<TierImplementation>(int(level.levelNumber), CreateSeasonPassReward(reward),
                                                                 KindFromServer(reward.subscriptionType),
                                                                 std::min(score, required), required, isClaimed));
        }
    return tiers;
}

// The item count decides the class: none gives null, one a single reward, more a chest. A lone
// item of unsupported type gives a single reward without content. In a chest such items are left
// out, so a chest of two may end up holding one reward.
std::shared_ptr<SeasonPassReward> SeasonPassDataAdapter::CreateSeasonPassReward(const RewardDto& reward) const {
    if (!reward.items || reward.items->empty()) return nullptr;
    if (reward.items->size() == 1) return std::make_shared<SingleSeasonPassReward>(CreateReward(reward.items->front()), int(reward.id));
    std::vector<std::shared_ptr<Reward>> rewards;
    for (const auto& item : *reward.items)
        if (auto r = CreateReward(item)) rewards.push_back(std::move(r));
    return std::make_shared<ChestSeasonPassReward>(std::move(rewards), int(reward.id));
}

// Maps the server's currency type to a reward class. Types 0 and 6 keep their amount. Types 1, 2,
// 3 and 5 become assets, which carry an image id and type but no amount. Other values, such as 4,
// give null, which both callers accept.
std::shared_ptr<Reward> SeasonPassDataAdapter::CreateReward(const ItemDto& item) const {
    switch (item.currencyType) {
        case 0:
        case 6:
            return std::make_shared<CurrencyReward>(CurrencyImplementation{item.currencyId, item.currencyName, item.amount});
        case 1:
        case 2:
        case 3:
        case 5:
            return std::make_shared<AssetReward>(AssetImplementation{item.currencyId, item.currencyName, item.currencyImageId,
                                                                     AssetType(item.currencyType)});
        default:
            return nullptr;
    }
}

SeasonPassMainPageDto SeasonPassDataAdapter::CreateSeasonPassMainPageDto(std::string titleImageURL, std::string bannerImageURL,
                                                                         DateTime reminder, std::string button) const {
    return SeasonPassMainPageDto(std::move(titleImageURL), std::move(bannerImageURL), reminder, std::move(button));
}

SeasonPassIntroPageDto SeasonPassDataAdapter::CreateSeasonPassIntroPageDto(std::string titleImageURL, std::string bannerImageURL,
                                                                           std::string description, DateTime finish) const {
    return SeasonPassIntroPageDto(std::move(titleImageURL), std::move(bannerImageURL), std::move(description), finish);
}

SeasonPassEndNoticePageDto SeasonPassDataAdapter::CreateSeasonPassEndNoticePageDto(std::string titleImageURL,
                                                                                   std::string bannerImageURL,
                                                                                   std::string description, DateTime finish) const {
    return SeasonPassEndNoticePageDto(std::move(titleImageURL), std::move(bannerImageURL), std::move(description), finish);
}

SeasonPassTutorialPageDto SeasonPassDataAdapter::CreateSeasonPassTutorialPageDto(const ConfigDto& config) const {
    return SeasonPassTutorialPageDto(config.tutorialPage.title, config.tutorialPage.description);
}

// Builds one price entry per kind from the first package of a plan; further packages are not read.
// If two plans map to the same kind, the later one replaces the earlier.
SeasonPassSubscriptionPageDto SeasonPassDataAdapter::CreateSubscriptionPageDto(const ConfigDto& config,
                                                                               const std::vector<SeasonPassPlanDto>& plans) const {
    SeasonPassSubscriptionPageDto::PriceMap prices;
    for (const auto& plan : plans) {
        const auto kind = KindFromServer(plan.planType);
        // A plan type with no matching kind is passed over silently, whereas a known plan without
        // packages is logged.
        if (!kind) continue;
        if (plan.shopPackages.empty()) {
            Platform::Debug::LogWarning("[SeasonPass]: plan " + std::to_string(plan.id) + " has no shop package; skipped");
            continue;
        }
        const auto& p = plan.shopPackages.front();
        // The price is cut to a whole number, so 4.99 becomes 4. A negative, huge or NaN price
        // becomes 0, because converting a double that does not fit into int64_t is undefined.
        ShopPackage package;
        package.id = p.id;
        package.priority = std::to_string(p.priority);
        package.badgeName = p.badgeName;
        package.price = p.price >= 0 && p.price < 9.0e15 ? int64_t(p.price) : 0;
        package.imageId = p.imageId;
        package.sku = p.sku;
        package.packageType = p.typeDisplayValue;
        package.adjustEventId = p.adjustEventId;
        package.packageName = p.name;
        prices[*kind] = std::move(package);
    }
    return SeasonPassSubscriptionPageDto(config.subscriptionPage.title, config.subscriptionPage.specialRewardDescription,
                                         std::move(prices));
}

// ---- records for the screens ----

int SeasonPassMainDataImplementation::GetLastSeenSeasonPassProgressAmount() const {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    if (!data) return 0;
    auto& field = data->GetFieldOfType<Foundation::DataFields::LastSeenSeasonPassProgressAmount>();
    // The stored value has to be loaded before field.value is read. A value of -1 is returned as
    // 0, the same as when no data manager is registered.
    field.ReadPersistentData();
    return field.value == -1 ? 0 : field.value;
}

// Copies a model reward into screen data by its exact class. A null reward gives null, and a class
// not listed here throws, so a new reward class must be added here as well as to the adder
// factories.
std::shared_ptr<SeasonPassRewardData> ConvertSeasonPassReward(const SeasonPassReward* reward) {
    if (!reward) return nullptr;
    auto convert = [](const std::shared_ptr<Reward>& r) -> std::shared_ptr<RewardData> {
        if (!r) return nullptr;
        // Binding to a reference lets typeid see the runtime class without evaluating a smart
        // pointer expression inside it.
        const Reward& reward = *r;
        if (typeid(reward) == typeid(CurrencyReward) || typeid(reward) == typeid(AssetReward))
            return std::make_shared<RewardData>(RewardData{reward.GetRewardContent()});
        throw std::runtime_error("Reward type " + Foundation::TypeName(typeid(reward)) + " is not supported");
    };
    // The exact class match makes the static_cast below valid. A single reward without content
    // yields a record holding null.
    if (typeid(*reward) == typeid(SingleSeasonPassReward))
        return std::make_shared<SingleSeasonPassRewardDataImplementation>(
            convert(static_cast<const SingleSeasonPassReward*>(reward)->GetReward()));
    if (typeid(*reward) == typeid(ChestSeasonPassReward)) {
        std::vector<std::shared_ptr<RewardData>> data;
        // Empty chest entries are dropped, so the record can be shorter than the chest.
        for (const auto& r : static_cast<const ChestSeasonPassReward*>(reward)->GetRewards())
            if (auto d = convert(r)) data.push_back(std::move(d));
        return std::make_shared<ChestSeasonPassRewardDataImplementation>(std::move(data));
    }
    throw std::runtime_error("Unknown SeasonPassReward type");
}

// Lists tiers in step order, with step 0 and the final step included. running carries the previous
// requirement forward, so that a tier knows where its progress range begins.
std::vector<TierData> SeasonPassDataGeneratorImplementation::BuildTierData(const SeasonPassModel& model) {
    std::vector<TierData> out;
    int running = 0;
    for (int step = 0; step <= model.GetFinalStep(); ++step) {
        const TierList tiers = model.RetrieveTiersWithAllSubscriptionTypes(step);
        for (const auto& t : tiers) {
            TierData d;
            d.step = step;
            d.reward = ConvertSeasonPassReward(t->GetSeasonPassReward().get());
            d.kind = t->GetSubscriptionType();
            d.completion = t->GetCompletedProgressAmount();
            // Recovers the progress from what is left: a tier needing 250 with 180 remaining has a
            // current of 70.
            d.current = d.completion - t->GetRemainingProgressionAmount();
            d.claimed = t->IsRewardClaimed();
            d.start = running;
            out.push_back(std::move(d));
        }
        // Updated after the inner loop so that all tiers of a step share one start. Steps without
        // tiers leave it alone: with 100 required at step 1, nothing at step 2 and 250 at step 3,
        // step 3 starts at 100. The first tier can stand for its step because CreateTiers gives
        // the rewards of one level the same requirement.
        if (!tiers.empty()) running = tiers.front()->GetCompletedProgressAmount();
    }
    return out;
}

std::shared_ptr<SeasonPassMainData> SeasonPassDataGeneratorImplementation::GenerateSeasonPassMainData(const SeasonPassModel& model) {
    auto data = std::make_shared<SeasonPassData>();
    data->finish = model.GetFinishDateTime();
    data->start = model.GetStartDateTime();
    data->subscriptionTypes = model.GetSubscriptionTypes();
    data->tiers = BuildTierData(model);
    data->score = model.GetSeasonPassScoreAmount();
    data->finalStep = model.GetFinalStep();
    return std::make_shared<SeasonPassMainDataImplementation>(std::move(data));
}

// Previews what a kind offers: its first reward at step 0 becomes the special reward, and the
// rewards of later steps are gathered into totals. Claimed and unreached tiers count too, so the
// preview does not depend on the player's progress.
std::optional<SeasonPassSubscriptionData> SeasonPassDataGeneratorImplementation::GenerateSeasonPassSubscriptionData(
    SubscriptionKind kind, const SeasonPassModel& model) {
    const std::vector<TierData> tiers = BuildTierData(model);
    SeasonPassSubscriptionData out;
    out.kind = kind;
    out.finish = model.GetFinishDateTime();
    for (const auto& t : tiers)
        if (t.step == 0 && t.kind == kind) {
            out.specialReward = t.reward;
            break;
        }
    std::vector<CurrencyImplementation> currencies;
    std::vector<AssetImplementation> assets;
    for (const auto& t : tiers) {
        // Step 0 is left out here because it is handled as the special reward above.
        if (t.step == 0 || t.kind != kind) continue;
        for (const auto& resource : ResourcesOf(t.reward.get())) {
            if (const auto* c = std::get_if<CurrencyImplementation>(&resource)) {
                // Currencies are merged by name: 50 and later 100 of the same name become one
                // entry of 150, placed where the name first appeared. The merged entry gets id 0
                // in place of the original one.
                auto it = std::find_if(currencies.begin(), currencies.end(), [&](const auto& m) { return m.name == c->name; });
                if (it == currencies.end()) currencies.push_back({0, c->name, c->amount});
                else it->amount += c->amount;
            } else if (const auto* a = std::get_if<AssetImplementation>(&resource)) {
                // Assets are not merged, so the same asset offered at two steps is listed twice.
                assets.push_back(*a);
            }
        }
    }
    // Currency totals come first and assets after them, regardless of the steps they came from.
    for (const auto& c : currencies)
        out.rewardsAfterSubscription.push_back(
            std::make_shared<SingleSeasonPassRewardDataImplementation>(std::make_shared<RewardData>(RewardData{c})));
    for (const auto& a : assets)
        out.rewardsAfterSubscription.push_back(
            std::make_shared<SingleSeasonPassRewardDataImplementation>(std::make_shared<RewardData>(RewardData{a})));
    return out;
}

// Packs the two differences unchanged; it reads no model and always returns a value.
std::optional<SeasonPassProgressData> SeasonPassDataGeneratorImplementation::GenerateSeasonPassProgressData(int delta,
                                                                                                           int unclaimedDelta) {
    return SeasonPassProgressData{delta, unclaimedDelta};
}

// The checker is looked up on each call, so its service must be registered before player data is
// generated.
std::optional<SeasonPassPlayerData> SeasonPassDataGeneratorImplementation::GenerateSeasonPassPlayerData(const SeasonPassModel& model) {
    auto checker = Foundation::ServiceLocator::Find<SeasonPassClaimabilityCheckerService>();
    return SeasonPassPlayerData{CountUnclaimed(model, *checker)};
}

// Stores the unclaimed count in a data field. With no data manager the count is logged as lost and
// the call returns normally.
void SeasonPassPlayerDataSaver::Setup(const SeasonPassPlayerData& data) {
    auto manager = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    if (!manager) {
        Platform::Debug::LogError("[SeasonPass]: no data manager; the unclaimed count was not stored");
        return;
    }
    manager->SetValueForFieldOfType<Foundation::DataFields::SeasonPassUnclaimedRewardAmount>(data.GetUnclaimedRewardsAmount());
}

}  // namespace Features::SeasonPass
