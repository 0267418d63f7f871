#pragma once
// The class-wide registry of the meta scene's objects (components). A single-object getter
// either searches the scene on every call or searches once and keeps what it found (or what
// AddNewService set); a list getter likewise. Kept objects that were destroyed read as absent.
#include <algorithm>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/GameObject.h"

class Objects_Meta {
public:
    enum class Lookup { EveryCall, Once };

    // Forgets every kept object and list.
    static void Reset() {
        Singles().clear();
        Lists().clear();
        Searched().clear();
    }

    template <class T>
    static T* GetSingle(Lookup lookup) {
        if (lookup == Lookup::EveryCall) return Platform::FindObjectOfType<T>();
        auto& kept = Singles()[std::type_index(typeid(T))];
        if (!kept.Get()) kept = Platform::Handle<Platform::Component>(Platform::FindObjectOfType<T>());
        return static_cast<T*>(kept.Get());
    }

    template <class T>
    static std::vector<T*> GetList(Lookup lookup) {
        if (lookup == Lookup::EveryCall) return Platform::FindObjectsOfType<T>();
        auto type = std::type_index(typeid(T));
        auto& list = Lists()[type];
        if (!Searched().count(type)) {
            Searched().insert(type);
            // Objects that registered themselves on wake are already listed.
            for (auto* t : Platform::FindObjectsOfType<T>())
                if (std::none_of(list.begin(), list.end(), [t](const auto& h) { return h.Get() == t; }))
                    list.emplace_back(t);
        }
        std::vector<T*> out;
        for (auto& h : list)
            if (auto* c = h.Get()) out.push_back(static_cast<T*>(c));
        return out;
    }

    template <class T>
    static void AddNewService(T* obj) {
        Singles()[std::type_index(typeid(T))] = Platform::Handle<Platform::Component>(obj);
    }

    // With prune, entries whose objects were destroyed are dropped first.
    template <class T>
    static void AddNewServiceToList(T* obj, bool prune) {
        auto type = std::type_index(typeid(T));
        auto& list = Lists()[type];
        if (prune) std::erase_if(list, [](const Platform::Handle<Platform::Component>& h) { return !h.Get(); });
        if (obj) list.emplace_back(obj);
    }

    // Empties the list; it is not searched again until Reset.
    template <class T>
    static void ClearList() {
        auto type = std::type_index(typeid(T));
        Lists()[type].clear();
        Searched().insert(type);
    }

    // Entries of the list, destroyed ones included (for tests of pruning).
    template <class T>
    static size_t ListEntryCount() {
        auto it = Lists().find(std::type_index(typeid(T)));
        return it == Lists().end() ? 0 : it->second.size();
    }

private:
    using HandleList = std::vector<Platform::Handle<Platform::Component>>;
    static std::unordered_map<std::type_index, Platform::Handle<Platform::Component>>& Singles() {
        static std::unordered_map<std::type_index, Platform::Handle<Platform::Component>> m;
        return m;
    }
    static std::unordered_map<std::type_index, HandleList>& Lists() {
        static std::unordered_map<std::type_index, HandleList> m;
        return m;
    }
    static std::unordered_set<std::type_index>& Searched() {
        static std::unordered_set<std::type_index> s;
        return s;
    }
};

// Components that carry an identifier set in the layout and register themselves in
// Objects_Meta's list of their type when they wake.
template <class Derived, class TIdentifier>
class ServiceAbstract : public Platform::Component {
public:
    TIdentifier Identifier{};

protected:
    void Awake() override { Objects_Meta::AddNewServiceToList<Derived>(static_cast<Derived*>(this), true); }
};
