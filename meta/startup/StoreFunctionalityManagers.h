/*
 * Declares one interface for opening store pages and a base class that does the shared work. The
 * base keeps the game's id and the developer's id, and turns each public request into one of three
 * protected hooks that a store overrides with its own address format. A call without an argument
 * uses the stored id, and a call with one uses the given id and leaves the stored one alone. Set
 * the ids before the calls that rely on them.
 */
#pragma once
// Store pages by market: the rating page, the store page and the developer's page, opened
// through the platform bridge (an intent, or the browser for web pages).
#include <memory>
#include <string>

#include "meta/startup/ApplicationMetaDataContainer.h"

namespace Features::LayerTwo::MarketsUtilities {

// The web hosts of the stores (settings; the paths are fixed).
struct StoreHosts {
    // Hosts carry no trailing slash, because the paths added to them begin with one.
    std::string googlePlayWeb = "https://play.google.com";
    // The itms-apps scheme opens the App Store app rather than a browser.
    std::string appStoreApp = "itms-apps://itunes.apple.com";
    std::string appStoreWeb = "https://apps.apple.com";
    // The iOS build's numeric store id.
    std::string appStoreId = "0";
    // Returns the shared object itself, not a copy, so writing to it changes the settings for the
    // whole program.
    static StoreHosts& Current();
};

class StoreFunctionalityManager {
public:
    // Needed because the factory returns a pointer to this interface, through which the concrete
    // manager is deleted.
    virtual ~StoreFunctionalityManager() = default;
    virtual void RequestRating() = 0;
    // Despite its name, url is the app's id in the store; the manager builds the full address
    // around it.
    virtual void RequestRatingFor(const std::string& url) = 0;
    virtual void RequestVisitPage() = 0;
    virtual void RequestVisitPageFor(const std::string& url) = 0;
    virtual void RequestVisitDeveloperPage() = 0;
    virtual void RequestVisitDeveloperPage(const std::string& devId) = 0;
    virtual std::string StoreName() const = 0;
};

// Keeps the two ids and forwards requests; a store adds just its name and the three hooks.
class BasicStoreFunctionalityManager : public StoreFunctionalityManager {
public:
    // gameURL is the application identifier (the package name).
    explicit BasicStoreFunctionalityManager(std::string developerId);
    // Replaces the id used by RequestRating and RequestVisitPage from the next call on.
    void SetGameURL(std::string url) { gameURL_ = std::move(url); }
    void SetDeveloperId(std::string id) { developerId_ = std::move(id); }
    const std::string& GameURL() const { return gameURL_; }

    void RequestRating() override { InternalRequestRatingFor(gameURL_); }
    void RequestRatingFor(const std::string& url) override { InternalRequestRatingFor(url); }
    void RequestVisitPage() override { InternalRequestVisitPageFor(gameURL_); }
    void RequestVisitPageFor(const std::string& url) override { InternalRequestVisitPageFor(url); }
    void RequestVisitDeveloperPage() override { InternalRequestVisitDeveloperPage(developerId_); }
    // Both overloads are overridden in this class, since overriding one alone would hide the other
    // from calls made through this type.
    void RequestVisitDeveloperPage(const std::string& devId) override { InternalRequestVisitDeveloperPage(devId); }

protected:
    // The hooks receive a bare id and must build the whole address themselves.
    virtual void InternalRequestRatingFor(const std::string& url) = 0;
    virtual void InternalRequestVisitPageFor(const std::string& url) = 0;
    virtual void InternalRequestVisitDeveloperPage(const std::string& devId) = 0;

private:
    std::string gameURL_;
    std::string developerId_;
};

// Declares a store whose constructor is the inherited one taking a developer id. A new store needs
// a line below, definitions of the four functions in the source file, and a case in
// StoreFunctionalityManagerFor.
#define PV_STORE_MANAGER(Name)                                                        \
    class Name : public BasicStoreFunctionalityManager {                             \
    public:                                                                          \
        using BasicStoreFunctionalityManager::BasicStoreFunctionalityManager;        \
        std::string StoreName() const override;                                      \
                                                                                     \
    protected:                                                                       \
        void InternalRequestRatingFor(const std::string& url) override;              \
        void InternalRequestVisitPageFor(const std::string& url) override;           \
        void InternalRequestVisitDeveloperPage(const std::string& devId) override;   \
    };
PV_STORE_MANAGER(CafeBazaarFunctionalityManager)
PV_STORE_MANAGER(MyketFunctionalityManager)
PV_STORE_MANAGER(GooglePlayFunctionalityManager)
#undef PV_STORE_MANAGER

class AppStoreFunctionalityManager : public BasicStoreFunctionalityManager {
public:
    // Takes no developer id and uses the numeric id from StoreHosts as the game's id, which is why
    // this class is written out instead of using the macro.
    AppStoreFunctionalityManager();
    std::string StoreName() const override { return "AppStore"; }
    std::string StoreBaseURL() const;
    // Not offered by this store: throws std::logic_error.
    std::string LastAvailableApplicationVersion() const;

protected:
    void InternalRequestRatingFor(const std::string& id) override;
    void InternalRequestVisitPageFor(const std::string& id) override;
    void InternalRequestVisitDeveloperPage(const std::string& devId) override;
};

// The manager of the build's market (Bazaar, Myket, Hillapay -> Google Play); null for ZarinPal.
std::unique_ptr<StoreFunctionalityManager> StoreFunctionalityManagerFor(Core::ApplicationMetaData::MarketType market,
                                                                        const std::string& packageName);

}  // namespace Features::LayerTwo::MarketsUtilities
