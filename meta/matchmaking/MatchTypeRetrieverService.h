/*
 * Declares the service that other code finds through the ServiceLocator, with the repository,
 * checker and selector behind it. The service and its selector share one repository, so a new list
 * is seen by the next selection without rebuilding anything. Failed selections and id lookups
 * through the service are reported by exceptions derived from std::runtime_error.
 */
#pragma once
// The match types of the last match-type reply, and the type the random-match button starts:
// the one whose availability window holds the current time of day, else "simple_8players".
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "meta/matchmaking/MatchTypeData.h"

namespace Features::LayerThree::MatchJoinFlow {

// Means the list is missing or empty, so no selection was tried.
struct NoMatchTypesCollectionFound : std::runtime_error {
    NoMatchTypesCollectionFound() : std::runtime_error("No Match Types Collection Found!") {}
};
// Means there were types, but none was active and none bore the fallback name.
struct NoDefaultMatchTypeFoundException : std::runtime_error {
    NoDefaultMatchTypeFoundException() : std::runtime_error("No Default Match Type Found!") {}
};
struct NoMatchTypeFoundWithId : std::runtime_error {
    explicit NoMatchTypeFoundWithId(int id);
};

using TimeOfDay = std::chrono::seconds;  // since midnight

// "10 to 22", "22:30 to 02:00", "9:15:30 to 10": exactly two sides, each a time of day.
bool TryGetTimeRange(const std::string& text, TimeOfDay& start, TimeOfDay& end);

class MatchTypeRepository {
public:
    void SetData(const GetMatchTypesResponseData* dto);
    bool IsEmpty() const { return matchTypes.empty(); }
    const std::vector<MatchTypeData>& All() const { return matchTypes; }
    // Null for an unknown id. The pointer goes into the stored list and must not be used after the
    // next SetData.
    const MatchTypeData* GetById(int id) const;

private:
    std::vector<MatchTypeData> matchTypes;
};

class MatchTypeAvailabilityChecker {
public:
    // Now: the time of day of the server-corrected UTC clock.
    bool IsActiveNow(const MatchTypeData& type) const;
    // Takes the time as an argument, so the result depends only on the inputs and one selection
    // can test all types against the same moment.
    static bool IsActiveAt(const MatchTypeData& type, TimeOfDay now);
};

class DefaultMatchTypeSelector {
public:
    // Compared with type names without regard to case.
    static constexpr const char* CLIENT_DEFAULT_KEY = "simple_8players";
    DefaultMatchTypeSelector(std::shared_ptr<MatchTypeRepository> repo, MatchTypeAvailabilityChecker checker)
        : repo_(std::move(repo)), checker_(checker) {}
    MatchTypeData SelectDefault() const;
    MatchTypeData SelectDefaultAt(TimeOfDay now) const;

private:
    std::shared_ptr<MatchTypeRepository> repo_;
    MatchTypeAvailabilityChecker checker_;
};

class MatchTypeRetrieverService : public Foundation::IService {
public:
    virtual void SetData(const GetMatchTypesResponseData* dto) = 0;
    // Gives a reference to the live list, whose contents change with SetData; the two calls below
    // return copies that stay as they are.
    virtual const std::vector<MatchTypeData>& GetMatchTypes() const = 0;
    virtual MatchTypeData GetMatchTypeData(int id) const = 0;
    virtual MatchTypeData GetDefaultMatchType() const = 0;
};

class MatchTypeRetrieverServiceImpl : public MatchTypeRetrieverService {
public:
    MatchTypeRetrieverServiceImpl();
    void SetData(const GetMatchTypesResponseData* dto) override { repo_->SetData(dto); }
    const std::vector<MatchTypeData>& GetMatchTypes() const override { return repo_->All(); }
    // Throws NoMatchTypeFoundWithId for an unknown id, unlike the repository's GetById.
    MatchTypeData GetMatchTypeData(int id) const override;
    MatchTypeData GetDefaultMatchType() const override { return selector_.SelectDefault(); }

private:
    // Must stay declared before selector_: members are initialized in this order, and selector_ is
    // built from repo_.
    std::shared_ptr<MatchTypeRepository> repo_;
    DefaultMatchTypeSelector selector_;
};

class DefaultMatchTypeRetrieverServiceImpl_ServiceInstaller {
public:
    static std::shared_ptr<MatchTypeRetrieverService> Install();
};

}  // namespace Features::LayerThree::MatchJoinFlow
