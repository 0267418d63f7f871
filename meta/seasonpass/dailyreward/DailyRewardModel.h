/*
 * Layers the feature so that screens depend on services, services on input ports, and the use
 * cases on the entities. Tracks come in through the initializer service and land in the container;
 * screens get them back through the retriever service as pointers to const. A claim runs from the
 * claimer service to the claimer, which checks the track, calls the output port and marks the
 * shared package objects. Because the packages are shared, a screen that fetched a track earlier
 * sees the mark without fetching again.
 */
#pragma once
// The daily reward's domain: reward items, day packages, the two tracks (a short streak and a
// long milestone ladder), the container that holds them, the claimer and the retriever, the
// ports between them and the three services the screens reach them through.
//
// A package can be claimed when it is the track's package of today (its day equals the
// track's current level) and it is not claimed yet; a claim is marked locally only after the
// server accepted it (the claim output port answers with the outcome).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ServiceLocator.h"

namespace Features::DailyRewardFeature::Scripts {

namespace Entities::Runtime::Main {

// The type picks the view in the popup's repositories. It is handed to an item's constructor apart
// from the item's class, so whoever builds an item must pair the two: a coupon item typed as
// CoinReward would get a coin view, which refuses it.
enum class RewardItemType { CoinReward = 0, GemReward = 1, AvatarReward = 2, FrameReward = 3, PlaqueReward = 4, CouponReward = 5 };

class RewardItem {
public:
    virtual ~RewardItem() = default;
    virtual RewardItemType GetRewardItemType() const = 0;
};

// An item that is worth an amount. The popup takes the smallest and largest amount over items of
// this class to grade the streak's pictures.
class RewardCurrencyItemImplementation : public RewardItem {
public:
    RewardCurrencyItemImplementation(int id, std::string name, int amount, RewardItemType type)
        : _id(id), _name(std::move(name)), _amount(amount), _rewardItemType(type) {}
    int GetID() const { return _id; }
    const std::string& GetName() const { return _name; }
    int GetAmount() const { return _amount; }
    RewardItemType GetRewardItemType() const override { return _rewardItemType; }

private:
    int _id;
    std::string _name;
    int _amount;
    RewardItemType _rewardItemType;
};

// An item whose picture comes with it as a number, where currency items on the streak get theirs
// from the amount.
class RewardCouponItemImplementation : public RewardItem {
public:
    RewardCouponItemImplementation(int id, std::string name, int amount, int imageId, RewardItemType type)
        : _id(id), _name(std::move(name)), _amount(amount), _imageId(imageId), _rewardItemType(type) {}
    int GetID() const { return _id; }
    const std::string& GetName() const { return _name; }
    int GetAmount() const { return _amount; }
    // Counted from 1.
    int GetRewardItemImage() const { return _imageId; }
    RewardItemType GetRewardItemType() const override { return _rewardItemType; }

private:
    int _id;
    std::string _name;
    int _amount;
    int _imageId;
    RewardItemType _rewardItemType;
};

// An item named by an asset type and a textual image id. The popup has no view for this class: it
// logs an error and goes on with the next item.
class RewardAssetItemImplementation : public RewardItem {
public:
    RewardAssetItemImplementation(int id, std::string name, int assetType, std::string imageId, RewardItemType type)
        : _id(id), _name(std::move(name)), _assetType(assetType), _rewardItemType(type), _imageId(std::move(imageId)) {}
    int GetID() const { return _id; }
    const std::string& GetName() const { return _name; }
    int GetAssetType() const { return _assetType; }
    const std::string& GetImageId() const { return _imageId; }
    RewardItemType GetRewardItemType() const override { return _rewardItemType; }

private:
    int _id;
    std::string _name;
    int _assetType;
    RewardItemType _rewardItemType;
    std::string _imageId;
};

using RewardItems = std::vector<std::shared_ptr<const RewardItem>>;

// The part that the read side and the write side have in common. A package is identified within
// its track by this day number, not by its place in the list.
class DailyRewardPackage {
public:
    virtual ~DailyRewardPackage() = default;
    virtual int ClaimableDayNumber() const = 0;
};

// The base is virtual because the implementation inherits it along both sides. With plain
// inheritance it would hold two DailyRewardPackage parts, and a conversion to that base would be
// ambiguous.
class DailyRewardPackageReadAccess : public virtual DailyRewardPackage {
public:
    virtual const std::string& GetPackageName() const = 0;
    virtual const RewardItems& GetRewardItems() const = 0;
    // Can change from false to true while a reader holds the pointer, since the object is shared
    // with the claimer.
    virtual bool IsClaimed() const = 0;
};

class DailyRewardPackageWriteAccess : public virtual DailyRewardPackage {
public:
    // Sets the mark without checking the day; the rule is kept by the track's Claim.
    virtual void Claim() = 0;
};

// Joins both sides in one object. Name, day and items are fixed when it is made; the claimed mark
// is its one changing field.
class DailyRewardPackageImplementation : public DailyRewardPackageReadAccess, public DailyRewardPackageWriteAccess {
public:
    DailyRewardPackageImplementation(std::string name, RewardItems rewardItems, bool isClaimed, int claimableDayNumber)
        : _name(std::move(name)), _claimableDayNumber(claimableDayNumber), _rewardItems(std::move(rewardItems)), _isClaimed(isClaimed) {}
    int ClaimableDayNumber() const override { return _claimableDayNumber; }
    const std::string& GetPackageName() const override { return _name; }
    const RewardItems& GetRewardItems() const override { return _rewardItems; }
    bool IsClaimed() const override { return _isClaimed; }
    // Claiming twice does no harm, and nothing in this class takes the mark back.
    void Claim() override { _isClaimed = true; }

private:
    std::string _name;
    int _claimableDayNumber;
    RewardItems _rewardItems;
    bool _isClaimed;
};

using PackagePtr = std::shared_ptr<DailyRewardPackageImplementation>;
using PackageList = std::vector<PackagePtr>;
using PackageReadAccess = std::shared_ptr<const DailyRewardPackageReadAccess>;

// The two kinds of track; operations "for a track kind" take one of these.
enum class TrackKind { Streak, Milestone };

// The common part of a track's two sides. The container finds a track by this kind.
class DailyReward {
public:
    virtual ~DailyReward() = default;
    virtual TrackKind Kind() const = 0;
};

// What screens get to see of a track. A level here is a day number and is compared with a
// package's ClaimableDayNumber, so it is not an index into the package list.
class DailyRewardReadAccess : public virtual DailyReward {
public:
    virtual int GetCurrentLevel() const = 0;
    virtual std::vector<PackageReadAccess> GetRewardPackages() const = 0;
    // Null when the track has no package for that day.
    virtual PackageReadAccess GetRewardPackageWithReadAccess(int level) const = 0;
    virtual bool CanClaimReward(int level) const = 0;
    // The streak screen compares this with a package's day to place the last package apart from
    // the others.
    virtual int GetFinalLevel() const = 0;
    virtual bool DoesNextLevelHaveReward() const = 0;
    virtual int GetRewardsSetId() const = 0;
};

// The changing side of a track, with the base again virtual so that both sides share one Kind.
class DailyRewardWriteAccess : public virtual DailyReward {
public:
    virtual void Reset() = 0;
    // False when the claim rule refuses, in which case nothing has changed.
    virtual bool Claim(int level) = 0;
};

// What both tracks share: the package lookup and the claim rule.
class DailyRewardTrack : public DailyRewardReadAccess, public DailyRewardWriteAccess {
public:
    static constexpr int STARTING_LEVEL = 0;
    // The track takes over the list but shares the packages in it. The current level is given from
    // outside; it is not worked out from the claimed marks.
    DailyRewardTrack(int rewardsSetId, PackageList rewardPackages, int currentLevel, int finalLevel)
        : _currentLevel(currentLevel), _rewardPackages(std::move(rewardPackages)), _finalLevel(finalLevel), _rewardsSetId(rewardsSetId) {}

    int GetCurrentLevel() const override { return _currentLevel; }
    std::vector<PackageReadAccess> GetRewardPackages() const override;
    // Hands out a pointer to const, so a caller can read the package but not claim it. A missing
    // day stays null.
    PackageReadAccess GetRewardPackageWithReadAccess(int level) const override { return Lookup(level); }
    // Today's package, not claimed yet.
    bool CanClaimReward(int level) const override;
    int GetFinalLevel() const override { return _finalLevel; }
    int GetRewardsSetId() const override { return _rewardsSetId; }
    // Moves the level alone; the packages keep their claimed marks.
    void Reset() override { _currentLevel = STARTING_LEVEL; }
    bool Claim(int level) override;
    // Marks the package of that day claimed whatever today is (the server said it is).
    void MarkClaimed(int level);

protected:
    // The first package of that day, in list order.
    PackagePtr Lookup(int level) const;
    // Today's day number. Claim and MarkClaimed leave it as it is, so after a claim the track
    // still points at the claimed package until it is reset or replaced.
    int _currentLevel;
    // Searched from the front by Lookup, which accepts null entries. The milestone screen draws
    // packages in this order as well.
    PackageList _rewardPackages;
    int _finalLevel;
    int _rewardsSetId;
};

// The daily track, whose package for the final level is shown as a hidden reward.
class StreakDailyRewardContainer : public DailyRewardTrack {
public:
    using DailyRewardTrack::DailyRewardTrack;
    // Gives the kind from the type alone, so that Retrieve can ask for the right track before it
    // has an object.
    static constexpr TrackKind KindOf = TrackKind::Streak;
    TrackKind Kind() const override { return KindOf; }
    // The streak always goes on to a next day.
    bool DoesNextLevelHaveReward() const override { return true; }
};

// The ladder with gaps: its packages may be days apart, so a next day does not imply a reward.
class MileStoneDailyRewardContainer : public DailyRewardTrack {
public:
    using DailyRewardTrack::DailyRewardTrack;
    static constexpr TrackKind KindOf = TrackKind::Milestone;
    TrackKind Kind() const override { return KindOf; }
    // Looks one day ahead in the packages. With packages on days 7 and 14 it is true at level 6,
    // because day 7 exists, and false at level 7, because day 8 does not.
    bool DoesNextLevelHaveReward() const override { return Lookup(_currentLevel + 1) != nullptr; }
};

using TrackPtr = std::shared_ptr<DailyRewardTrack>;
using TrackList = std::vector<TrackPtr>;
using TrackReadAccess = std::shared_ptr<const DailyRewardReadAccess>;

}  // namespace Entities::Runtime::Main

namespace UseCases::Runtime {

using namespace Entities::Runtime::Main;

namespace Application::Ports {

// The way in for freshly built tracks. The list is passed by value, so a caller can move it in.
class DailyRewardInitializerInputPort {
public:
    virtual ~DailyRewardInitializerInputPort() = default;
    virtual void InitializeDailyRewards(TrackList dailyRewards) = 0;
};

// The container's reading side, which the claimer and the retriever use.
class ReadableDailyRewardContainerRetrieverInputPort {
public:
    virtual ~ReadableDailyRewardContainerRetrieverInputPort() = default;
    virtual TrackReadAccess GetDailyRewardContainerWithReadAccess(TrackKind kind) const = 0;
};

class WritableDailyRewardRetrieverInputPort {
public:
    virtual ~WritableDailyRewardRetrieverInputPort() = default;
    // Returns the whole track and not just the write access, because the claimer also calls
    // MarkClaimed and GetCurrentLevel, which that interface lacks.
    virtual std::shared_ptr<DailyRewardTrack> GetDailyRewardWithWriteAccess(TrackKind kind) const = 0;
};

// The port behind the retriever service. It keeps the service apart from the container's own
// ports.
class ReadableDailyRewardRetrieverInputPort {
public:
    virtual ~ReadableDailyRewardRetrieverInputPort() = default;
    virtual TrackReadAccess RetrieveDailyRewardWithReadAccess(TrackKind kind) const = 0;
};

// How the server answered one claim.
enum class ClaimOutcome {
    Claimed,         // the server paid today's packages
    AlreadyClaimed,  // the server had paid today already: nothing new was won
    Failed,          // no answer or another error: nothing is marked
    Refused,         // not claimable here (not today's package, or claimed already)
    Busy,            // a claim is on its way already
};

class DailyRewardClaimerInputPort {
public:
    using Done = std::function<void(ClaimOutcome)>;
    virtual ~DailyRewardClaimerInputPort() = default;
    // Done may be empty. It can also run before this call returns, for instance when the claim is
    // refused or busy, so a caller must set its own state first.
    virtual void ClaimRewardPackage(TrackKind kind, int level, Done done) = 0;
};

// Tells the server about a claim the model allows; answers with the server's outcome.
class ClaimDailyRewardPackageOutputPort {
public:
    virtual ~ClaimDailyRewardPackageOutputPort() = default;
    // An implementation must call done when it has an outcome: the claimer answers Busy to further
    // allowed claims until then. The package passed in is today's for that track and was unclaimed
    // when the call was made.
    virtual void HandleSuccessfulDailyRewardClaim(TrackKind kind, PackageReadAccess package,
                                                  std::function<void(ClaimOutcome)> done) = 0;
};

}  // namespace Application::Ports

namespace Main {

using namespace Application::Ports;

// The single home of the tracks, seen through three ports: one to fill it, one to read and one to
// write. The read and write lookups return the same object, differing in what the pointer type
// permits.
class DailyRewardContainer : public DailyRewardInitializerInputPort,
                             public ReadableDailyRewardContainerRetrieverInputPort,
                             public WritableDailyRewardRetrieverInputPort {
public:
    // Replaces the whole list. Someone who still holds a track from the old list keeps it alive
    // but does not see the new one, so tracks should be fetched again after a refill.
    void InitializeDailyRewards(TrackList dailyRewards) override { _dailyRewards = std::move(dailyRewards); }
    TrackReadAccess GetDailyRewardContainerWithReadAccess(TrackKind kind) const override { return Find(kind); }
    std::shared_ptr<DailyRewardTrack> GetDailyRewardWithWriteAccess(TrackKind kind) const override { return Find(kind); }

private:
    TrackPtr Find(TrackKind kind) const;
    // Empty until the first InitializeDailyRewards. Until then lookups give null and claims are
    // answered with Refused.
    TrackList _dailyRewards;
};

// Passes reads on to the container without keeping a track itself, so a refill is seen on the next
// call.
class ReadableDailyRewardRetriever : public ReadableDailyRewardRetrieverInputPort {
public:
    ReadableDailyRewardRetriever(std::shared_ptr<ReadableDailyRewardContainerRetrieverInputPort> readable,
                                 std::shared_ptr<WritableDailyRewardRetrieverInputPort> writable)
        : _readableDailyRewardContainerRetrieverInputPort(std::move(readable)), _writableDailyRewardRetrieverInputPort(std::move(writable)) {}
    TrackReadAccess RetrieveDailyRewardWithReadAccess(TrackKind kind) const override {
        return _readableDailyRewardContainerRetrieverInputPort->GetDailyRewardContainerWithReadAccess(kind);
    }
    // Belongs to this class and not to its port, so the retriever service, which holds the port,
    // does not offer it.
    std::shared_ptr<DailyRewardTrack> GetWriteableDailyReward(TrackKind kind) const {
        return _writableDailyRewardRetrieverInputPort->GetDailyRewardWithWriteAccess(kind);
    }

private:
    std::shared_ptr<ReadableDailyRewardContainerRetrieverInputPort> _readableDailyRewardContainerRetrieverInputPort;
    std::shared_ptr<WritableDailyRewardRetrieverInputPort> _writableDailyRewardRetrieverInputPort;
};

// Claims today's package of a track: refused unless the model allows it; the server is told
// through the output port and the package is marked only when it accepted (or had accepted
// already). Without an output port (the mocked feature) the claim is marked at once.
class DailyRewardClaimer : public DailyRewardClaimerInputPort {
public:
    // The first two ports must not be null, as they are used unchecked. The output port may be
    // null, which selects the mocked way of claiming.
    DailyRewardClaimer(std::shared_ptr<WritableDailyRewardRetrieverInputPort> writable,
                       std::shared_ptr<ReadableDailyRewardContainerRetrieverInputPort> readable,
                       std::shared_ptr<ClaimDailyRewardPackageOutputPort> output)
        : _writeableDailyRewardRetrieverInputPort(std::move(writable)),
          _readableDailyRewardContainerRetrieverInputPort(std::move(readable)),
          _claimDailyRewardPackageOutputPort(std::move(output)) {}
    void ClaimRewardPackage(TrackKind kind, int level, Done done) override;

private:
    std::shared_ptr<WritableDailyRewardRetrieverInputPort> _writeableDailyRewardRetrieverInputPort;
    std::shared_ptr<ReadableDailyRewardContainerRetrieverInputPort> _readableDailyRewardContainerRetrieverInputPort;
    std::shared_ptr<ClaimDailyRewardPackageOutputPort> _claimDailyRewardPackageOutputPort;
    // True from the call of the output port until its answer. It is one flag for both tracks,
    // since one accepted claim settles both.
    bool pending_ = false;
    // The number is never read. The answer's callback keeps a weak pointer to it, which expires
    // with the claimer and so tells the callback that this object is gone.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Main
}  // namespace UseCases::Runtime

namespace Controller::Runtime {

using namespace Entities::Runtime::Main;
using namespace UseCases::Runtime::Application::Ports;

namespace Application::Service {

// The service through which the tracks are set, once they have been built.
class DailyRewardInitializerService : public Foundation::IService {
public:
    virtual void InitializeDailyRewards(TrackList dailyRewards) = 0;
};

// The service that screens read from. Null means that the container holds no track of that kind.
class DailyRewardRetrieverService : public Foundation::IService {
public:
    virtual TrackReadAccess RetrieveDailyRewardContainerWithReadAccess(TrackKind kind) const = 0;
    // Fetches by the class's KindOf and casts the result, so
    // Retrieve<StreakDailyRewardContainer>() asks for TrackKind::Streak. The result is null when
    // the track is missing or is of another class.
    template <class Track>
    std::shared_ptr<const Track> Retrieve() const {
        return std::dynamic_pointer_cast<const Track>(RetrieveDailyRewardContainerWithReadAccess(Track::KindOf));
    }
};

// The service that screens claim through; the outcome comes back through done.
class DailyRewardClaimerService : public Foundation::IService {
public:
    virtual void ClaimRewardPackage(TrackKind kind, int level, DailyRewardClaimerInputPort::Done done) = 0;
};

}  // namespace Application::Service

namespace Main::Service {

using namespace Application::Service;

// Forwards to the container's port. It shares ownership of the port, as do the other two services
// with theirs, so the use cases live at least as long as the services.
class DailyRewardInitializerServiceImplementation : public DailyRewardInitializerService {
public:
    explicit DailyRewardInitializerServiceImplementation(std::shared_ptr<DailyRewardInitializerInputPort> port)
        : _dailyRewardInitializerInputPort(std::move(port)) {}
    void InitializeDailyRewards(TrackList dailyRewards) override { _dailyRewardInitializerInputPort->InitializeDailyRewards(std::move(dailyRewards)); }

private:
    std::shared_ptr<DailyRewardInitializerInputPort> _dailyRewardInitializerInputPort;
};

class DailyRewardRetrieverServiceImplementation : public DailyRewardRetrieverService {
public:
    explicit DailyRewardRetrieverServiceImplementation(std::shared_ptr<ReadableDailyRewardRetrieverInputPort> port)
        : _readableDailyRewardRetrieverInputPort(std::move(port)) {}
    TrackReadAccess RetrieveDailyRewardContainerWithReadAccess(TrackKind kind) const override {
        // Asked again on each call, so the service itself never holds a stale track.
        return _readableDailyRewardRetrieverInputPort->RetrieveDailyRewardWithReadAccess(kind);
    }

private:
    std::shared_ptr<ReadableDailyRewardRetrieverInputPort> _readableDailyRewardRetrieverInputPort;
};

// Adds no check of its own: the rule, the busy flag and the callback's lifetime are all handled in
// the claimer.
class DailyRewardClaimerServiceImplementation : public DailyRewardClaimerService {
public:
    explicit DailyRewardClaimerServiceImplementation(std::shared_ptr<DailyRewardClaimerInputPort> port)
        : _dailyRewardClaimerInputPort(std::move(port)) {}
    void ClaimRewardPackage(TrackKind kind, int level, DailyRewardClaimerInputPort::Done done) override {
        _dailyRewardClaimerInputPort->ClaimRewardPackage(kind, level, std::move(done));
    }

private:
    std::shared_ptr<DailyRewardClaimerInputPort> _dailyRewardClaimerInputPort;
};

namespace Installer {

// Holds the port between the making of an installer and its Install call. Service is not used in
// the body; it makes the base a different type for each service.
template <class Service, class Port>
class SinglePortInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    explicit SinglePortInstaller(std::shared_ptr<Port> inputPort) : _inputPort(std::move(inputPort)) {}

protected:
    std::shared_ptr<Port> _inputPort;
};

// Takes the constructor over from the template, so it is made with the port. Install then builds
// the service around that port and registers it.
class DailyRewardInitializerServiceInstaller : public SinglePortInstaller<DailyRewardInitializerService, DailyRewardInitializerInputPort> {
public:
    using SinglePortInstaller::SinglePortInstaller;
    void Install() override;
};

class DailyRewardRetrieverServiceInstaller : public SinglePortInstaller<DailyRewardRetrieverService, ReadableDailyRewardRetrieverInputPort> {
public:
    using SinglePortInstaller::SinglePortInstaller;
    void Install() override;
};

class DailyRewardClaimerServiceInstaller : public SinglePortInstaller<DailyRewardClaimerService, DailyRewardClaimerInputPort> {
public:
    using SinglePortInstaller::SinglePortInstaller;
    void Install() override;
};

}  // namespace Installer
}  // namespace Main::Service
}  // namespace Controller::Runtime

}  // namespace Features::DailyRewardFeature::Scripts
