/*
 * Holds a player's currencies and assets in memory and lets callers reach them through narrow
 * interfaces. Data enters as a JSON reply, is read into plain structs, is converted to shared
 * entities and then replaces a container's contents; later calls pass from a service through its
 * port to a use case, which works on those same entities. The wallet container is the shared state
 * behind checker, depositor and withdrawer, which should be wired to one and the same instance.
 * Ports are held as raw pointers that nobody here deletes, so the container and use cases must be
 * built before the services that forward to them and must outlive them.
 */
#pragma once
// The player-assets core: the wallet's currencies and the player's asset inventory, the rules
// for finding, depositing, withdrawing and checking currency, and the converters from the
// server's wallet reply. Layered as entities, ports, use cases, controller services and
// adapters; WalletFeatureInitializer (WalletFeature.h) plugs them together.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonNode.h"
#include "foundation/ServiceLocator.h"

// ---- entities ----
namespace Tarvesk::PlayerResource::Runtime::Domain::Entites::Application {
// Common identity of currencies and assets. Wallet lookups go by name, inventory lookups by ID.
class PlayerResource {
public:
    // Virtual because implementations are handled through base pointers; deleting one that way
    // needs it.
    virtual ~PlayerResource() = default;
    virtual int GetID() const = 0;
    virtual std::string GetName() const = 0;
};
}  // namespace Tarvesk::PlayerResource::Runtime::Domain::Entites::Application

namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Application {
using Tarvesk::PlayerResource::Runtime::Domain::Entites::Application::PlayerResource;
// The virtual base means a class that reaches PlayerResource by several paths still has a single
// identity, and so a single GetID and GetName to override.
class CurrencyReadAccess : public virtual PlayerResource {
public:
    virtual int GetAmount() const = 0;
};
// Deliberately narrow: it offers no name and no balance, so a use case that needs the old amount
// has to fetch the read side as well.
class CurrencyWriteAccess {
public:
    virtual ~CurrencyWriteAccess() = default;
    virtual void DecreaseAmount(int amount) = 0;
    virtual void IncreaseAmount(int amount) = 0;
};
// Joins both sides in one object. The container stores this type and hands out one side or the
// other, so a write through one pointer is visible through the other at once.
class Currency : public CurrencyReadAccess, public CurrencyWriteAccess {};
}  // namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Application

namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Main {
using namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Application;
// ToString in the source file lists these by hand; a new enumerator needs a case there or it
// prints as an empty string.
enum class CurrencyName { Gem = 0, Coin = 1, Cash = 2 };
const char* ToString(CurrencyName name);

// The use cases keep amounts in range; the entity itself adds and subtracts as told.
class CurrencyImplementation : public Currency {
public:
    // Takes the starting amount as given, negative values included.
    CurrencyImplementation(int id, std::string name, int amount) : _id(id), _name(std::move(name)), _amount(amount) {}
    // No floor: 5 less 8 gives -3. The withdrawer checks the balance before calling this.
    void DecreaseAmount(int amount) override { _amount -= amount; }
    // No ceiling: going past the largest int is undefined behaviour, which is why the depositor
    // cuts the amount to the room left before calling this.
    void IncreaseAmount(int amount) override { _amount += amount; }
    int GetID() const override { return _id; }
    std::string GetName() const override { return _name; }
    int GetAmount() const override { return _amount; }

private:
    int _id;
    std::string _name;
    int _amount;
};
}  // namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Main

namespace Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities {
using Tarvesk::PlayerResource::Runtime::Domain::Entites::Application::PlayerResource;
// AssetAdapter casts server type ids straight to these values, so the numbers must stay as they
// are and without gaps. A sixth type also needs the range check there widened.
enum class AssetType { None = 0, Avatar = 1, Sticker = 2, Frame = 3, BackGround = 4, NamePlate = 5 };
class AssetReadAccess : public virtual PlayerResource {};
class Asset : public AssetReadAccess {};
// Type and image id exist on this class but not on Asset, so code holding an Asset pointer sees
// just the ID and name unless it casts down.
class AssetImplementation : public Asset {
public:
    AssetImplementation(int id, std::string name, std::string imageId, AssetType type)
        : _id(id), _name(std::move(name)), _imageId(std::move(imageId)), _assetType(type) {}
    int GetID() const override { return _id; }
    std::string GetName() const override { return _name; }
    AssetType GetAssetType() const { return _assetType; }
    const std::string& GetImageId() const { return _imageId; }

private:
    int _id;
    std::string _name;
    std::string _imageId;
    AssetType _assetType;
};
}  // namespace Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities

// ---- ports ----
namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Ports {
using Entities::Application::Currency;
using Entities::Application::CurrencyReadAccess;
using Entities::Application::CurrencyWriteAccess;
using CurrencyList = std::vector<std::shared_ptr<Currency>>;
using ReadList = std::vector<std::shared_ptr<CurrencyReadAccess>>;

// Loads the wallet as a whole; there is no port here to add a single currency.
class WalletInitializerInputPort {
public:
    virtual ~WalletInitializerInputPort() = default;
    // Taken by value so that callers can move the list in and the container can keep it without
    // copying.
    virtual void InitializeCurrencies(CurrencyList currencies) = 0;
};
// Const access for code that looks but does not spend.
class ReadableCurrencyRetrieverInputPort {
public:
    virtual ~ReadableCurrencyRetrieverInputPort() = default;
    // Gives nullptr for an unknown name, so check before use.
    virtual std::shared_ptr<CurrencyReadAccess> RetrieveCurrencyWithReadAccess(const std::string& currencyName) const = 0;
    virtual ReadList RetrieveAllCurrencies() const = 0;
};
class WritableCurrencyRetriverInputPort {
public:
    virtual ~WritableCurrencyRetriverInputPort() = default;
    // Also nullptr when nothing matches; the container's version reports the miss to its handler
    // as well. Not const, since the result lets the caller change the wallet.
    virtual std::shared_ptr<CurrencyWriteAccess> RetrieveCurrencyWithWriteAccess(const std::string& currencyName) = 0;
};
// Both return whether the wallet changed.
class WalletDepositorInputPort {
public:
    virtual ~WalletDepositorInputPort() = default;
    // A deposit that saturates still returns true, so the result does not tell whether the full
    // amount fitted.
    virtual bool Deposit(const std::string& currencyName, int amount) = 0;
};
class WalletWithdrawerInputPort {
public:
    virtual ~WalletWithdrawerInputPort() = default;
    // False covers a negative amount, too small a balance and an unknown currency alike.
    virtual bool Withdraw(const std::string& currencyName, int amount) = 0;
};
class WalletEnoughCurrencyCheckerInputPort {
public:
    virtual ~WalletEnoughCurrencyCheckerInputPort() = default;
    // Answers for this moment and reserves nothing; a withdrawal makes its own check again.
    virtual bool DoIHaveEnoughCurrency(const std::string& currencyName, int amount) const = 0;
};
class CurrencyChangeNotifierOutputPort {
public:
    virtual ~CurrencyChangeNotifierOutputPort() = default;
    // The use cases call this after the balance has changed: currency already holds the new
    // amount, and oldAmount is the one before. The reference is only guaranteed for the length of
    // the call, so copy what must be kept.
    virtual void NotifyCurrencyChange(const CurrencyReadAccess& currency, int oldAmount, int deltaAmount) = 0;
};
class CurrencyNotFoundExceptionHandlerOutputPort {
public:
    virtual ~CurrencyNotFoundExceptionHandlerOutputPort() = default;
    // Carries no name, so a handler cannot tell from the call which currency was missing.
    virtual void HandleCurrencyNotFoundException() = 0;
};
class NotEnoughCurrencyExceptionHandlerOutputPort {
public:
    virtual ~NotEnoughCurrencyExceptionHandlerOutputPort() = default;
    // Also reached when the currency does not exist, because the balance check answers false for
    // both. The name is passed as the caller wrote it, which may differ in case from the stored
    // one.
    virtual void HandleNotEnoughCurrencyException(const std::string& currencyName) = 0;
};
// An amount that would not fit the wallet (a deposit past the largest amount): the wallet is
// out of step with the server.
class WalletOutOfStepOutputPort {
public:
    virtual ~WalletOutOfStepOutputPort() = default;
    // The deposit is not rolled back: the balance is already at the largest amount when this runs,
    // and the change notification follows it.
    virtual void HandleWalletOutOfStep(const std::string& currencyName) = 0;
};
}  // namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Ports

namespace Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Ports {
using Entities::Asset;
using AssetList = std::vector<std::shared_ptr<Asset>>;
class InventoryInitializerInputPort {
public:
    virtual ~InventoryInitializerInputPort() = default;
    // Replaces the whole list. Unlike adding one asset, nothing is checked for null entries or
    // repeated IDs.
    virtual void InitializeAssets(AssetList assets) = 0;
};
class InventoryAssetAdderInputPort {
public:
    virtual ~InventoryAssetAdderInputPort() = default;
    // Returns nothing, so a caller cannot see from this call whether the asset was taken or
    // ignored.
    virtual void AddAssetToInventory(std::shared_ptr<Asset> asset) = 0;
};
class AssetNotFoundExceptionHandlerOutputPort {
public:
    virtual ~AssetNotFoundExceptionHandlerOutputPort() = default;
};
}  // namespace Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Ports

// ---- use cases ----
namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::UseCases::Main {
using namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Ports;

// The single holder of the currencies. Serving the load, read and write ports from one object is
// what makes the depositor's read pointer and write pointer refer to the same currency.
class InventoryWalletContainer : public WalletInitializerInputPort,
                                 public ReadableCurrencyRetrieverInputPort,
                                 public WritableCurrencyRetriverInputPort {
public:
    // The handler may be null, in which case a failed write lookup just returns nullptr.
    explicit InventoryWalletContainer(CurrencyNotFoundExceptionHandlerOutputPort* notFound = nullptr)
        : _inventoryNotFoundExceptionHandlerOutputPort(notFound) {}
    // Swaps the whole list. A currency pointer fetched earlier stays valid through its shared
    // ownership but is no longer part of the wallet, so fetch again after a reload instead of
    // holding on to it.
    void InitializeCurrencies(CurrencyList currencies) override { _currencies = std::move(currencies); }
    std::shared_ptr<CurrencyReadAccess> RetrieveCurrencyWithReadAccess(const std::string& currencyName) const override;
    ReadList RetrieveAllCurrencies() const override;
    std::shared_ptr<CurrencyWriteAccess> RetrieveCurrencyWithWriteAccess(const std::string& currencyName) override;
    // Same effect as InitializeCurrencies, callable on the container itself.
    void SetCurrenciesData(CurrencyList currencies) { InitializeCurrencies(std::move(currencies)); }
    // The first currency whose name matches in any case.
    std::shared_ptr<Currency> FindCurrency(const std::string& currencyName) const;

private:
    // May hold null entries, which name lookups skip, and repeated names, of which only the first
    // can be reached by name.
    CurrencyList _currencies;
    // Not owned; must outlive the container when set.
    CurrencyNotFoundExceptionHandlerOutputPort* _inventoryNotFoundExceptionHandlerOutputPort;
};

// Keeps no balance of its own: the amount is read afresh on each call, so an answer reflects the
// latest change.
class InventoryEnoughCurrencyChecker : public WalletEnoughCurrencyCheckerInputPort {
public:
    // Must not be null, as the check uses it without testing.
    explicit InventoryEnoughCurrencyChecker(const ReadableCurrencyRetrieverInputPort* readable)
        : _readableCurrencyRetrieverInputPort(readable) {}
    bool DoIHaveEnoughCurrency(const std::string& currencyName, int amount) const override;

private:
    const ReadableCurrencyRetrieverInputPort* _readableCurrencyRetrieverInputPort;
};

class InventoryDepositor : public WalletDepositorInputPort {
public:
    // Writable and readable must be set and must lead to the same wallet, or the old amount and
    // the room left would be worked out from a different balance than the one raised. The notifier
    // and both handlers may be null and are then skipped.
    InventoryDepositor(WritableCurrencyRetriverInputPort* writable, const ReadableCurrencyRetrieverInputPort* readable,
                       CurrencyChangeNotifierOutputPort* notifier, CurrencyNotFoundExceptionHandlerOutputPort* notFound,
                       WalletOutOfStepOutputPort* outOfStep)
        : _writableCurrencyRetrieverInputPort(writable), _readableCurrencyRetrieverInputPort(readable),
          _currencyChangeNotifierOutputPort(notifier), _notFound(notFound), _outOfStep(outOfStep) {}
    // A negative amount is refused; past the largest amount the balance saturates.
    bool Deposit(const std::string& currencyName, int amount) override;

private:
    WritableCurrencyRetriverInputPort* _writableCurrencyRetrieverInputPort;
    const ReadableCurrencyRetrieverInputPort* _readableCurrencyRetrieverInputPort;
    CurrencyChangeNotifierOutputPort* _currencyChangeNotifierOutputPort;
    // Used when the read lookup fails. The container has a handler of its own for failed write
    // lookups, so one miss reaches one of them and not both.
    CurrencyNotFoundExceptionHandlerOutputPort* _notFound;
    WalletOutOfStepOutputPort* _outOfStep;
};

class InventoryWithdrawer : public WalletWithdrawerInputPort {
public:
    // The writable port, the readable port and the checker are required and must look at the same
    // wallet, since the withdrawer relies on the checker's yes to use the read pointer untested.
    // The other two may be null.
    InventoryWithdrawer(WritableCurrencyRetriverInputPort* writable, const ReadableCurrencyRetrieverInputPort* readable,
                        const WalletEnoughCurrencyCheckerInputPort* checker,
                        NotEnoughCurrencyExceptionHandlerOutputPort* notEnough, CurrencyChangeNotifierOutputPort* notifier)
        : _writableCurrencyRetrieverInputPort(writable), _readableCurrencyRetrieverInputPort(readable),
          _inventoryCanInventoryEnoughCurrencyCheckerInputPort(checker), _notEnoughCurrencyExceptionHandlerOutputPort(notEnough),
          _currencyChangeNotifierOutputPort(notifier) {}
    // True when it paid; a negative amount is refused.
    bool Withdraw(const std::string& currencyName, int amount) override;

private:
    WritableCurrencyRetriverInputPort* _writableCurrencyRetrieverInputPort;
    const ReadableCurrencyRetrieverInputPort* _readableCurrencyRetrieverInputPort;
    // Decides whether the withdrawal goes ahead; replacing it with a looser rule would let
    // balances go below zero, as the entity does not stop that.
    const WalletEnoughCurrencyCheckerInputPort* _inventoryCanInventoryEnoughCurrencyCheckerInputPort;
    NotEnoughCurrencyExceptionHandlerOutputPort* _notEnoughCurrencyExceptionHandlerOutputPort;
    CurrencyChangeNotifierOutputPort* _currencyChangeNotifierOutputPort;
};
}  // namespace Tarvesk::PlayerAssets::Wallet::Runtime::Domain::UseCases::Main

namespace Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Usecases::Main {
using namespace Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Ports;
// The player-assets inventory (not the meta one of Features::Economy, which shares the name).
class InventoryContainer : public InventoryInitializerInputPort, public InventoryAssetAdderInputPort {
public:
    explicit InventoryContainer(AssetNotFoundExceptionHandlerOutputPort* notFound = nullptr)
        : _assetNotFoundExceptionHandlerOutputPort(notFound) {}
    // Takes the list as it is, so repeated IDs in it stay. FindAsset then returns the first of
    // them.
    void InitializeAssets(AssetList assets) override { _assets = std::move(assets); }
    void AddAssetToInventory(std::shared_ptr<Asset> asset) override;
    // Same effect as InitializeAssets, callable on the container itself.
    void SetAssetsData(AssetList assets) { InitializeAssets(std::move(assets)); }
    // Gives nullptr when no asset has this ID; null entries are passed over.
    std::shared_ptr<Asset> FindAsset(int assetId) const;
    // The null test has to stay first, because the second half dereferences the pointer.
    bool CanAddThisAsset(const std::shared_ptr<Asset>& asset) const { return asset && !IsAssetExitsInInventory(*asset); }
    // Compares by ID alone: an asset with a held ID but another name, image or type counts as
    // present.
    bool IsAssetExitsInInventory(const Asset& asset) const { return FindAsset(asset.GetID()) != nullptr; }
    // A reference to the live list, not a snapshot: adding or reloading assets can invalidate
    // iterators taken from it.
    const AssetList& Assets() const { return _assets; }

private:
    AssetList _assets;
    AssetNotFoundExceptionHandlerOutputPort* _assetNotFoundExceptionHandlerOutputPort;
};
}  // namespace Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Usecases::Main

// ---- controller services and adapters ----
namespace Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers {
namespace Ports = Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Ports;
namespace InventoryPorts = Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Ports;
using Tarvesk::PlayerAssets::Wallet::Runtime::Domain::Entities::Application::CurrencyReadAccess;

// These pairings give a port the IService base so that it can go through the service locator,
// while callers depend on the abstract service and not on a use case.
class WalletDepositorService : public Foundation::IService, public Ports::WalletDepositorInputPort {};
class WalletWithdrawerService : public Foundation::IService, public Ports::WalletWithdrawerInputPort {};
class WalletCurrencyAmountCheckerService : public Foundation::IService, public Ports::WalletEnoughCurrencyCheckerInputPort {};
class WalletCurrencyRetrieverService : public Foundation::IService, public Ports::ReadableCurrencyRetrieverInputPort {};
class WalletInitializerService : public Foundation::IService, public Ports::WalletInitializerInputPort {};
class InventoryAssetAdderService : public Foundation::IService, public InventoryPorts::InventoryAssetAdderInputPort {};
class InventoryAssetInitializerService : public Foundation::IService, public InventoryPorts::InventoryInitializerInputPort {};

// Adds no rule of its own, like the other implementations below: results and failures are those of
// the use case behind the port.
class WalletDepositorServiceImplementation : public WalletDepositorService {
public:
    explicit WalletDepositorServiceImplementation(Ports::WalletDepositorInputPort* port) : port_(port) {}
    bool Deposit(const std::string& name, int amount) override { return port_->Deposit(name, amount); }

private:
    // Not owned and not tested for null; the use case must live as long as this service is in use.
    Ports::WalletDepositorInputPort* port_;
};
class WalletWithdrawerServiceImplementation : public WalletWithdrawerService {
public:
    explicit WalletWithdrawerServiceImplementation(Ports::WalletWithdrawerInputPort* port) : port_(port) {}
    bool Withdraw(const std::string& name, int amount) override { return port_->Withdraw(name, amount); }

private:
    Ports::WalletWithdrawerInputPort* port_;
};
class WalletCurrencyAmountCheckerServiceImplementation : public WalletCurrencyAmountCheckerService {
public:
    explicit WalletCurrencyAmountCheckerServiceImplementation(const Ports::WalletEnoughCurrencyCheckerInputPort* port) : port_(port) {}
    bool DoIHaveEnoughCurrency(const std::string& name, int amount) const override { return port_->DoIHaveEnoughCurrency(name, amount); }

private:
    // Const because checking never changes the wallet, which lets a caller pass in a checker it
    // holds as const.
    const Ports::WalletEnoughCurrencyCheckerInputPort* port_;
};
class WalletRetrieverServiceImplementation : public WalletCurrencyRetrieverService {
public:
    explicit WalletRetrieverServiceImplementation(const Ports::ReadableCurrencyRetrieverInputPort* port) : port_(port) {}
    std::shared_ptr<CurrencyReadAccess> RetrieveCurrencyWithReadAccess(const std::string& name) const override {
        // The pointer returned is the wallet's own currency seen read-only, so later deposits show
        // through it.
        return port_->RetrieveCurrencyWithReadAccess(name);
    }
    Ports::ReadList RetrieveAllCurrencies() const override { return port_->RetrieveAllCurrencies(); }

private:
    const Ports::ReadableCurrencyRetrieverInputPort* port_;
};
class WalletInitializerServiceImplementation : public WalletInitializerService {
public:
    explicit WalletInitializerServiceImplementation(Ports::WalletInitializerInputPort* port) : port_(port) {}
    // Moves the list on, so the currencies end up in the container without the vector being
    // copied.
    void InitializeCurrencies(Ports::CurrencyList currencies) override { port_->InitializeCurrencies(std::move(currencies)); }

private:
    Ports::WalletInitializerInputPort* port_;
};
class InventoryAssetAdderServiceImplementation : public InventoryAssetAdderService {
public:
    explicit InventoryAssetAdderServiceImplementation(InventoryPorts::InventoryAssetAdderInputPort* port) : port_(port) {}
    // Moving hands the caller's share on to the container, which drops it if the asset is null or
    // its ID is already held.
    void AddAssetToInventory(std::shared_ptr<InventoryPorts::Asset> asset) override { port_->AddAssetToInventory(std::move(asset)); }

private:
    InventoryPorts::InventoryAssetAdderInputPort* port_;
};
class InventoryAssetInitializerServiceImplementation : public InventoryAssetInitializerService {
public:
    explicit InventoryAssetInitializerServiceImplementation(InventoryPorts::InventoryInitializerInputPort* port) : port_(port) {}
    void InitializeAssets(InventoryPorts::AssetList assets) override { port_->InitializeAssets(std::move(assets)); }

private:
    InventoryPorts::InventoryInitializerInputPort* port_;
};

// Each installer registers its implementation around the port it was given.
template <class Implementation, class Port>
class ServiceInstaller {
public:
    // Only stores the port; nothing is registered until Install is called.
    explicit ServiceInstaller(Port* port) : port_(port) {}
    // Each call makes and registers a new service around the same port, and also returns it so
    // that the caller can keep a reference.
    std::shared_ptr<Implementation> Install() {
        // Works for an Implementation whose constructor accepts a Port pointer. This is why the
        // checker and finder aliases below name a const port: their services take pointers to
        // const.
        auto service = std::make_shared<Implementation>(port_);
        Foundation::ServiceLocator::Register(service);
        return service;
    }

private:
    Port* port_;
};
using WalletDepositorServiceInstaller = ServiceInstaller<WalletDepositorServiceImplementation, Ports::WalletDepositorInputPort>;
using WalletWithdrawerServiceInstaller = ServiceInstaller<WalletWithdrawerServiceImplementation, Ports::WalletWithdrawerInputPort>;
using WalletCurrencyAmountCheckerServiceInstaller =
    ServiceInstaller<WalletCurrencyAmountCheckerServiceImplementation, const Ports::WalletEnoughCurrencyCheckerInputPort>;
using WalletCurrencyFinderServiceInstaller =
    ServiceInstaller<WalletRetrieverServiceImplementation, const Ports::ReadableCurrencyRetrieverInputPort>;
using WalletCurrencyInitializerServiceInstaller =
    ServiceInstaller<WalletInitializerServiceImplementation, Ports::WalletInitializerInputPort>;
using InventoryAssetAdderServiceInstaller =
    ServiceInstaller<InventoryAssetAdderServiceImplementation, InventoryPorts::InventoryAssetAdderInputPort>;
using InventoryAssetInitializerServiceInstaller =
    ServiceInstaller<InventoryAssetInitializerServiceImplementation, InventoryPorts::InventoryInitializerInputPort>;

// ---- server data ----
struct CurrencyDto {
    int ID = 0;
    // Read from the reply but not carried into the currency entity; the same goes for Priority.
    int Type = 0;
    // The key by which the wallet finds the currency; empty when the reply had no string here.
    std::string Name;
    int Priority = 0;
};
struct WalletCurrencyDto {
    CurrencyDto Currency;
    // Already clamped to int when it comes from the reply reader, yet it may be negative.
    int Amount = 0;
};
struct AssetDto {
    int ID = 0;
    // The server's raw number. It becomes an AssetType only in AssetAdapter, where unknown values
    // turn into None.
    int TypeId = 0;
    std::string Name;
    std::string ImageId;
};
struct AssetTypeDto {
    // Stays in this struct: the asset entity has no amount to put it in.
    int amount = 0;
    AssetDto Asset;
};
struct InventoryAssetDto {
    // A list is empty both when the reply lacked it and when its entries were all skipped, so
    // emptiness alone does not tell which.
    std::vector<AssetTypeDto> AvatarAssets, StickerAssets, FrameAssets, NamePlateAssets;
    // Same entry shape as the wallet, so these could go through CurrencyAdapter too, but they are
    // kept apart from the wallet list.
    std::vector<WalletCurrencyDto> InventoryTokens;
};
// One reply after reading, with no link back to the JSON. Nothing in the wallet or inventory
// changes until its parts are converted and handed to the initializers.
struct InventoryDto {
    std::vector<WalletCurrencyDto> Wallet;
    InventoryAssetDto Asset;
};

// The one reader of a wallet reply: a missing list is empty, an entry of the wrong shape is
// logged and skipped, an amount out of 32-bit range is clamped with a warning. None for a reply
// that is not an object with a "wallet" or "asset" part.
std::optional<InventoryDto> ReadInventoryDto(const Foundation::JsonNode& reply);
// An amount of the server, clamped into what the wallet holds (logged when it had to be).
int ClampAmount(int64_t amount, const std::string& what);
// Does no rejecting of its own: unreadable numbers stay 0 and a name that is not a string becomes
// empty. The wallet list reader checks the id and name before calling it; other callers have to do
// so themselves.
CurrencyDto ReadCurrencyDto(const Foundation::JsonNode& node);

class CurrencyAdapter {
public:
    // Makes new entities on each call, so converting the same data twice gives two independent
    // sets of balances.
    static Ports::CurrencyList Convert(const std::vector<WalletCurrencyDto>& dtos);
    // For showing or passing on one currency with a given amount. Read access only, since changing
    // it would not affect the wallet.
    static std::shared_ptr<CurrencyReadAccess> Convert(const CurrencyDto& dto, int amount);
};

class AssetAdapter {
public:
    // The avatar entries only.
    static InventoryPorts::AssetList Convert(const InventoryAssetDto& dto);
    // Never fails: an id outside 1 to 5 gives None, so an asset of an unknown type is still
    // created.
    static Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities::AssetType ConvertAssetTypeIdToEnum(int id);
};

}  // namespace Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers
