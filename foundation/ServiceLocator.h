#pragma once
// The process-wide registry of service objects, registered by object and found by type.
// Register appends without a duplicate check; Find<T> returns the first entry that is a T, in
// registration order. An entry is "a T" when its registered type is T, or, for services that
// derive from IService, when it converts to T (so interfaces and base classes find it).
// Main thread only in practice; guarded by a mutex so a stray call from another thread is safe.
#include <cstddef>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Foundation {

// Root of services that want to be found through their interfaces and base classes.
class IService {
public:
    virtual ~IService() = default;
};

// Readable C++ name of a type ("Foundation::DataManager").
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);
template <typename T>
std::string TypeName() {
    return TypeName(typeid(T));
}

class ServiceNotFoundException : public std::runtime_error {
public:
    explicit ServiceNotFoundException(const std::string& typeName);
};

class ServiceLocator {
public:
    // Makes the registry usable (Register does it when needed).
    static void Init();
    static bool IsInitialized();
    // Forgets every service.
    static void Clear();

    template <typename T>
    static void Register(std::shared_ptr<T> service) {
        if (!service) return;
        Entry e;
        e.type = std::type_index(typeid(T));
        e.object = std::const_pointer_cast<void>(std::static_pointer_cast<const void>(service));
        if constexpr (std::is_convertible_v<T*, IService*>)
            e.service = static_cast<IService*>(service.get());
        else if constexpr (std::is_polymorphic_v<T>)
            e.service = dynamic_cast<IService*>(const_cast<std::remove_cv_t<T>*>(service.get()));
        Add(std::move(e));
    }
    // A service owned elsewhere (a scene component); its owner must UnRegister it before dying.
    template <typename T>
    static void RegisterUnowned(T* service) {
        Register(std::shared_ptr<T>(std::shared_ptr<T>{}, service));
    }

    // First registered T; throws ServiceNotFoundException ("Service of type '...' could not be found.").
    template <typename T>
    static std::shared_ptr<T> Find() {
        auto found = TryFind<T>();
        if (!found) throw ServiceNotFoundException(TypeName<T>());
        return found;
    }
    // First registered T, or null.
    template <typename T>
    static std::shared_ptr<T> TryFind() {
        std::lock_guard<std::mutex> lock(Mutex());
        for (const Entry& e : Entries())
            if (auto p = As<T>(e)) return p;
        return nullptr;
    }
    // Every registered T in registration order, duplicates included.
    template <typename T>
    static std::vector<std::shared_ptr<T>> FindAll() {
        std::vector<std::shared_ptr<T>> all;
        std::lock_guard<std::mutex> lock(Mutex());
        for (const Entry& e : Entries())
            if (auto p = As<T>(e)) all.push_back(std::move(p));
        return all;
    }
    // The first T whose AgentId (member or method) equals `agentId`; several agents share one
    // process offline, each with its own copy of a service.
    template <typename T, typename Id>
    static std::shared_ptr<T> FindByAgentId(const Id& agentId) {
        for (auto& s : FindAll<T>()) {
            if constexpr (requires { s->AgentId(); }) {
                if (s->AgentId() == agentId) return s;
            } else {
                if (s->AgentId == agentId) return s;
            }
        }
        return nullptr;
    }
    // The first service registered exactly as `type`, or null (no interface matching).
    static std::shared_ptr<void> Find(std::type_index type);

    // Removes every entry that is a T.
    template <typename T>
    static size_t UnRegister() {
        return RemoveIf([](const Entry& e) { return As<T>(e) != nullptr; });
    }
    // Removes every entry registered exactly as `type`.
    static size_t UnRegister(std::type_index type);
    // Removes every entry holding this object (by any of its base pointers).
    template <typename T>
    static size_t UnRegisterInstance(const T* object) {
        const void* whole = object;
        if constexpr (std::is_polymorphic_v<T>) whole = dynamic_cast<const void*>(object);
        return RemoveIf([whole](const Entry& e) { return WholeObject(e) == whole; });
    }

    static size_t Count();

private:
    struct Entry {
        std::type_index type = std::type_index(typeid(void));
        std::shared_ptr<void> object;
        IService* service = nullptr;
    };

    template <typename T>
    static std::shared_ptr<T> As(const Entry& e) {
        using U = std::remove_cv_t<T>;
        if (e.type == std::type_index(typeid(U))) return std::static_pointer_cast<U>(e.object);
        if constexpr (std::is_polymorphic_v<U>) {
            if (e.service)
                if (U* p = dynamic_cast<U*>(e.service)) return std::shared_ptr<U>(e.object, p);
        }
        return nullptr;
    }

    static void Add(Entry e);
    static const void* WholeObject(const Entry& e) {
        return e.service ? dynamic_cast<const void*>(e.service) : e.object.get();
    }
    template <typename Pred>
    static size_t RemoveIf(Pred pred) {
        std::vector<Entry> removed;  // released after the lock, a destructor may call back in
        size_t count = 0;
        {
            std::lock_guard<std::mutex> lock(Mutex());
            auto& list = Entries();
            for (auto it = list.begin(); it != list.end();) {
                if (pred(*it)) {
                    removed.push_back(std::move(*it));
                    it = list.erase(it);
                    ++count;
                } else {
                    ++it;
                }
            }
        }
        return count;
    }
    static std::mutex& Mutex();
    static std::vector<Entry>& Entries();
};

}  // namespace Foundation
