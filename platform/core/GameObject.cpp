/*
 * Owns every game object and drives its life cycle from two main-loop phases. The update phase
 * runs Start and then Update; the destruction phase kills what Destroy has marked and then frees
 * it. DestroyImmediate, scene loads and a reset kill at once through the same Kill functions.
 * Killing and freeing are separate steps: Kill runs OnDestroy and clears the alive flag, and Sweep
 * alone releases memory, when no loop over the objects is under way.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <map>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"

namespace Platform {

// The registry of live objects, hooked into the main loop on first use.
struct World {
    // In creation order. Callbacks may append while a loop is running, which can reallocate the
    // vector, so the loops go by index; the objects themselves stay at their address.
    std::vector<std::unique_ptr<GameObject>> objects;
    std::map<std::string, SceneManager::Builder, std::less<>> scenes;
    std::string activeScene;
    std::vector<std::string> pendingLoads;
    bool loading = false;
    bool anyPending = false;   // some Destroy waits for the end of the frame
    bool anyDead = false;      // some destroyed object or component waits to be freed
    // Depth of the running loops that must not lose objects; while it is above zero, Sweep does
    // nothing.
    int iterating = 0;

    static World& Get() {
        static World* world = [] {
            auto* w = new World();  // lives to the end: objects may be destroyed at exit
            auto& loop = Loop::Main();
            loop.AddSystem(Loop::Phase::Update, [w] { w->UpdatePhase(); });
            loop.AddSystem(Loop::Phase::Destruction, [w] { w->DestructionPhase(); },
                           [w] { w->DestroyEverything(); });
            return w;
        }();
        return *world;
    }

    static void Call(Component& c, void (Component::*fn)(), const char* where) {
        Loop::Guard(where, [&] { (c.*fn)(); });
    }

    void UpdatePhase() {
        ++iterating;
        // The count is fixed for both passes, so an object created by a Start or Update gets its
        // own first Start in the next frame.
        size_t n = objects.size();
        // Start runs for every new component before any Update of the frame.
        for (size_t i = 0; i < n; ++i) {
            GameObject& go = *objects[i];
            if (!go.IsAlive() || !go.active_) continue;
            size_t m = go.components_.size();
            for (size_t j = 0; j < m; ++j) {
                Component& c = *go.components_[j];
                if (c.started_ || !c.IsAlive() || !c.enabled_) continue;
                // Set before the call, so a Start that fails is not run again every frame.
                c.started_ = true;
                Call(c, &Component::Start, "Start");
            }
        }
        for (size_t i = 0; i < n; ++i) {
            GameObject& go = *objects[i];
            if (!go.IsAlive() || !go.active_) continue;
            size_t m = go.components_.size();
            for (size_t j = 0; j < m; ++j) {
                Component& c = *go.components_[j];
                // Checked anew for each component, since an earlier Update may have destroyed this
                // one or its object. One added since the Start pass has not started and waits a
                // frame. A mere Destroy mark does not stop updates for the rest of the frame.
                if (!c.started_ || !c.IsAlive() || !c.enabled_ || !go.IsAlive()) continue;
                Call(c, &Component::Update, "Update");
            }
        }
        --iterating;
    }

    void Kill(Component& c) {
        if (!c.IsAlive()) return;
        c.destroyPending_ = false;
        // OnDestroy runs while the component still counts as alive, so handles to it work inside
        // the call.
        Call(c, &Component::OnDestroy, "OnDestroy");
        Platform::StopAllRoutines(static_cast<const Component*>(&c));
        *c.alive_ = false;
        anyDead = true;
    }

    void Kill(GameObject& go) {
        if (!go.IsAlive()) return;
        go.destroyPending_ = false;
        *go.alive_ = false;  // first, so that OnDestroy calls do not find it any more
        for (size_t j = 0; j < go.components_.size(); ++j) {
            Component& c = *go.components_[j];
            Kill(c);
        }
        Platform::StopAllRoutines(static_cast<const GameObject*>(&go));
        anyDead = true;
    }

    void DestructionPhase() {
        // OnDestroy may destroy further objects; those go in the same phase.
        for (int round = 0; anyPending && round < 64; ++round) {
            // Cleared before the walk, so a Destroy made by an OnDestroy sets it again and brings
            // another round. If the object at index 3 destroys the one at index 1, already passed,
            // round two kills it. After 64 rounds the flag stays set and the rest waits for the
            // next frame.
            anyPending = false;
            size_t n = objects.size();
            for (size_t i = 0; i < n; ++i) {
                GameObject& go = *objects[i];
                if (!go.IsAlive()) continue;
                if (go.destroyPending_) {
                    Kill(go);
                    continue;
                }
                for (size_t j = 0; j < go.components_.size(); ++j)
                    if (go.components_[j]->destroyPending_) Kill(*go.components_[j]);
            }
        }
        Sweep();
    }

    // Frees what was destroyed. Only at the frame's destruction phase and on reset, never
    // while a component of a destroyed object may still be running.
    void Sweep() {
        // Returning here leaves anyDead set, so a later sweep still frees the objects.
        if (!anyDead || iterating) return;
        anyDead = false;
        std::vector<std::unique_ptr<GameObject>> dead;
        for (auto& go : objects) {
            if (!go->IsAlive()) {
                dead.push_back(std::move(go));
                continue;
            }
            // A live object loses only its dead components; a dead one has moved to the other list
            // with all of its own.
            std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
        }
        std::erase_if(objects, [](const std::unique_ptr<GameObject>& go) { return !go; });
        dead.clear();  // destructors run after the registry is consistent again
    }

    void DestroyEverything() {
        ++iterating;
        // The size is read at each step, so objects created by an OnDestroy are killed too. Kept
        // objects are not spared here; the registered scenes remain.
        for (size_t i = 0; i < objects.size(); ++i) Kill(*objects[i]);
        --iterating;
        anyPending = false;
        activeScene.clear();
        pendingLoads.clear();
        Sweep();
    }

    bool Load(std::string_view name) {
        auto it = scenes.find(name);
        if (it == scenes.end()) {
            Debug::LogError("[SceneManager] unknown scene '" + std::string(name) + "'");
            return false;
        }
        // A load requested by a scene builder or an OnDestroy during a load is queued, and true
        // means accepted. If the builder of A asks for B and then C, A is finished first, then B
        // and C are loaded in turn, and C ends up active.
        if (loading) {
            pendingLoads.emplace_back(name);
            return true;
        }
        loading = true;
        std::string next(name);
        for (;;) {
            ++iterating;
            for (size_t i = 0; i < objects.size(); ++i)
                if (!objects[i]->kept_) Kill(*objects[i]);
            --iterating;
            // Set before the builder runs, because Create stamps new objects with the active
            // scene.
            activeScene = next;
            Debug::Log("[SceneManager] loading scene '" + next + "'");
            // Run from a copy, so a builder may register its own scene name again while it is
            // running.
            auto builder = scenes.find(next)->second;
            Loop::Guard("scene builder", builder);
            if (pendingLoads.empty()) break;
            next = pendingLoads.front();
            pendingLoads.erase(pendingLoads.begin());
        }
        loading = false;
        return true;
    }
};

GameObject& GameObject::Create(std::string name) {
    auto& w = World::Get();
    auto go = std::unique_ptr<GameObject>(new GameObject());
    go->SetName(std::move(name));
    go->scene_ = w.activeScene;
    GameObject& ref = *go;
    w.objects.push_back(std::move(go));
    return ref;
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    if (c.Name().empty()) c.SetName(Name());
    // Stored before Awake, so Awake can already find the component through its object. Awake may
    // add more components; c stays valid because the vector holds pointers.
    components_.push_back(std::move(component));
    if (!IsAlive()) {
        *c.alive_ = false;  // added to a destroyed object: never wakes
        World::Get().anyDead = true;
        return;
    }
    World::Call(c, &Component::Awake, "Awake");
}

// Only marks the object. Searches such as Find and AllGameObjects skip it from now on, while
// OnDestroy waits for the destruction phase.
void GameObject::Destroy(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    object->destroyPending_ = true;
    World::Get().anyPending = true;
}

void GameObject::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    component->destroyPending_ = true;
    World::Get().anyPending = true;
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (!object) return;
    auto& w = World::Get();
    w.Kill(*object);  // freed in the next destruction phase: the caller may be one of its components
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    object->kept_ = true;
    object->scene_.clear();
}

GameObject* GameObject::Find(std::string_view name) {
    for (auto* go : AllGameObjects())
        if (go->Name() == name) return go;
    return nullptr;
}

RoutineHandle GameObject::StartRoutine(Routine routine) {
    // Kill has already stopped this object's routines, so one started now would have nothing left
    // to stop it.
    if (!IsAlive()) return {};
    return Platform::StartRoutine(static_cast<const GameObject*>(this), std::move(routine));
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsAlive()) return {};
    // The owner is given as the same pointer type that Kill passes to StopAllRoutines, so that the
    // two calls agree on it.
    return Platform::StartRoutine(static_cast<const Component*>(this), std::move(routine));
}

void Component::StopAllRoutines() { Platform::StopAllRoutines(static_cast<const Component*>(this)); }

// Returns a snapshot, so callers may create or destroy objects while walking it. Do not keep the
// raw pointers past the frame's destruction phase; use a Handle for that.
std::vector<GameObject*> AllGameObjects(bool includeInactive) {
    std::vector<GameObject*> out;
    for (auto& go : World::Get().objects)
        if (go->IsAlive() && !go->IsDestroyPending() && (includeInactive || go->IsActive()))
            out.push_back(go.get());
    return out;
}

void SceneManager::Register(std::string name, Builder builder) {
    // Registering a name again replaces its builder.
    World::Get().scenes[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    auto& s = World::Get().scenes;
    return s.find(name) != s.end();
}

// The names come sorted, as the map keeps them, not in order of registration.
std::vector<std::string> SceneManager::RegisteredScenes() {
    std::vector<std::string> out;
    for (auto& [name, b] : World::Get().scenes) out.push_back(name);
    return out;
}

bool SceneManager::Load(std::string_view name) { return World::Get().Load(name); }

// Refers to the live string, so the value changes with the next load; copy it to keep the old
// name.
const std::string& SceneManager::ActiveSceneName() { return World::Get().activeScene; }

void SceneManager::DestroyAll() { World::Get().DestroyEverything(); }

}  // namespace Platform
