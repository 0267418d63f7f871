/*
 * Declares the interfaces for packages, results, handlers and the center, together with a working
 * center and a package made of other packages. Handlers are tied to package types by
 * AssignPurchaseHandler, which has to come before the first purchase of such a type. A handler
 * only reports how the sale went, and the center applies the package and passes the news on. Types
 * are told apart at run time with dynamic_cast, which relies on the virtual functions of the base
 * classes.
 */
#pragma once
// A small purchase framework that knows nothing of the game: sellable packages, the handler that
// sells each package type, and a purchase that applies the package before anyone hears of its
// success. A package type with no handler fails at once through the failure callback.
#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Olvex::Foundation::ShopManagement::Core {

class ShopPackage {
public:
    virtual ~ShopPackage() = default;
    virtual void Apply() = 0;
};
// Holds no data itself. A handler can derive a result with its own fields, and a callback gets at
// them with dynamic_cast.
class PurchaseSuccessResult {
public:
    virtual ~PurchaseSuccessResult() = default;
};
class PurchaseFailureResult {
public:
    virtual ~PurchaseFailureResult() = default;
};
// What the center reports when no handler serves a package.
class NoPurchaseHandler : public PurchaseFailureResult {};

using SuccessCallback = std::function<void(const PurchaseSuccessResult&)>;
using FailureCallback = std::function<void(const PurchaseFailureResult&)>;

class PurchaseHandler {
public:
    virtual ~PurchaseHandler() = default;
    // May answer at once or later through the callbacks. Under BasicShopCenter each call of
    // onSuccess applies the package, so call it once per sale and do not call Apply in the handler
    // as well.
    virtual void Purchase(std::shared_ptr<ShopPackage> package, SuccessCallback onSuccess, FailureCallback onFailure) = 0;
    virtual void RemoveListenerCallbacks() = 0;
};

class ShopCenter {
public:
    virtual ~ShopCenter() = default;
    virtual void AddPackage(std::shared_ptr<ShopPackage> package) = 0;
    virtual void Purchase(std::shared_ptr<ShopPackage> package, SuccessCallback onSuccess, FailureCallback onFailure) = 0;
    virtual const std::vector<std::shared_ptr<ShopPackage>>& Packages() const = 0;
    virtual void SetPurchaseSuccessCallback(std::function<void(ShopPackage&, const PurchaseSuccessResult&)> callback) = 0;
    virtual void SetPurchaseFailureCallback(std::function<void(ShopPackage&, const PurchaseFailureResult&)> callback) = 0;
    virtual void RemovePackage(const std::shared_ptr<ShopPackage>& package) = 0;
    virtual void ClearAll() = 0;
};

class BasicShopCenter : public ShopCenter {
public:
    struct PurchaseHandlingData {
        std::type_index targetPackageType;
        std::shared_ptr<PurchaseHandler> purchaseHandler;
        // True when the package's run-time class is the target or derives from it. An interface
        // (abstract) target never matches.
        std::function<bool(const ShopPackage&)> isAppliedTo;
        bool IsAppliedTo(const ShopPackage& package) const { return isAppliedTo(package); }
    };

    void AddPackage(std::shared_ptr<ShopPackage> package) override { packages.push_back(std::move(package)); }

    template <class T>
    void AssignPurchaseHandler(std::shared_ptr<PurchaseHandler> handler) {
        static_assert(std::is_base_of_v<ShopPackage, T>);
        // T is known only here, so the type test is wrapped in a std::function. That lets one list
        // hold handlers for unrelated package types.
        std::function<bool(const ShopPackage&)> test = [](const ShopPackage& p) {
            if constexpr (std::is_abstract_v<T>) {
                (void)p;
                return false;
            } else {
                return dynamic_cast<const T*>(&p) != nullptr;
            }
        };
        // Added at the end and searched from the front, so a second handler for the same type does
        // not replace the first.
        purchaseHandlingDataList.push_back({std::type_index(typeid(T)), std::move(handler), std::move(test)});
    }

    void Purchase(std::shared_ptr<ShopPackage> package, SuccessCallback onSuccess, FailureCallback onFailure) override;
    // Returns the live list, not a copy: adding or removing packages while looping over it
    // invalidates the iterators.
    const std::vector<std::shared_ptr<ShopPackage>>& Packages() const override { return packages; }

    template <class T>
    std::vector<std::shared_ptr<T>> PackagesOfType() const {
        // The results share ownership with the center's list, so they stay valid after a removal.
        // Unlike the handler test, an abstract T matches here.
        std::vector<std::shared_ptr<T>> out;
        for (const auto& p : packages)
            if (auto t = std::dynamic_pointer_cast<T>(p)) out.push_back(std::move(t));
        return out;
    }
    template <class T>
    void Clear() {
        // Packages of classes derived from T go too, and the rest keep their order: clearing T
        // from T, U, T leaves U.
        packages.erase(std::remove_if(packages.begin(), packages.end(),
                                      [](const std::shared_ptr<ShopPackage>& p) { return dynamic_cast<T*>(p.get()) != nullptr; }),
                       packages.end());
    }
    template <class T>
    std::shared_ptr<T> GetPurchaseHandlerOfType() const {
        // Looks at the class of the handler, not at the package type it serves. The first one
        // assigned wins.
        for (const auto& d : purchaseHandlingDataList)
            if (auto h = std::dynamic_pointer_cast<T>(d.purchaseHandler)) return h;
        return nullptr;
    }

    void SetPurchaseSuccessCallback(std::function<void(ShopPackage&, const PurchaseSuccessResult&)> callback) override {
        globalOnPurchaseSucceeded = std::move(callback);
    }
    void SetPurchaseFailureCallback(std::function<void(ShopPackage&, const PurchaseFailureResult&)> callback) override {
        globalOnPurchaseFailed = std::move(callback);
    }
    void RemovePackage(const std::shared_ptr<ShopPackage>& package) override;
    // Only the packages go; the handlers and callbacks stay in place for packages added later.
    void ClearAll() override { packages.clear(); }

    std::shared_ptr<PurchaseHandler> FindPurchaseHandlerFor(const ShopPackage& package) const;

private:
    void HandlePurchaseSuccess(ShopPackage& package, const PurchaseSuccessResult& result, const SuccessCallback& onSuccess);
    void HandlePurchaseFailure(ShopPackage& package, const PurchaseFailureResult& result, const FailureCallback& onFailure);
    static void ApplyPackage(ShopPackage& package) { package.Apply(); }

    std::vector<std::shared_ptr<ShopPackage>> packages;
    std::vector<PurchaseHandlingData> purchaseHandlingDataList;
    // Starts as a function that does nothing because a purchase calls it without a test, and
    // calling an empty std::function throws.
    std::function<void(ShopPackage&, const PurchaseSuccessResult&)> globalOnPurchaseSucceeded = [](ShopPackage&, const PurchaseSuccessResult&) {};
    std::function<void(ShopPackage&, const PurchaseFailureResult&)> globalOnPurchaseFailed = [](ShopPackage&, const PurchaseFailureResult&) {};
};

// Sells several packages as one. The center picks the handler by the composite's own class, not by
// its parts, and a composite may hold other composites.
class CompositeShopPackage : public ShopPackage {
public:
    void Add(std::shared_ptr<ShopPackage> package) { packages.push_back(std::move(package)); }
    const std::vector<std::shared_ptr<ShopPackage>>& Packages() const { return packages; }
    void Apply() override {
        // Parts are applied in the order they were added. Nothing is undone if one throws: the
        // earlier parts stay applied and the later ones are not reached.
        for (auto& p : packages) p->Apply();
    }

private:
    std::vector<std::shared_ptr<ShopPackage>> packages;
};

}  // namespace Olvex::Foundation::ShopManagement::Core
