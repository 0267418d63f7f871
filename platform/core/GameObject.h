#pragma once
// Game objects and their components, with the engine's life-cycle calls:
// Awake when a component is added, Start before its first Update, Update once a frame
// (the loop's update phase, active objects and enabled components only), OnDestroy when it
// is destroyed. Destroy is deferred to the end of the frame; DestroyImmediate and scene loads
// destroy at once. Destroyed objects stay in memory until the frame's destruction phase, so
// a component may destroy itself and go on to the end of its call. Handles tell a destroyed
// object. Every life-cycle call is an exception boundary. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Routine.h"

namespace Platform {

class GameObject;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // False once destroyed (OnDestroy has run).
    bool IsAlive() const { return *alive_; }
    // True from Destroy until the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

protected:
    Object() = default;

private:
    friend class GameObject;
    friend struct World;
    template <class T>
    friend class Handle;
    std::string name_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool destroyPending_ = false;
};

// A weak reference to a game object or component: null once it is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* object) : ptr_(object), alive_(object ? object->alive_ : nullptr) {}  // NOLINT
    T* Get() const { return alive_ && *alive_ ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when it referred to an object that has since been destroyed.
    bool IsDestroyed() const { return alive_ && !*alive_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

class Component : public Object {
public:
    GameObject& GetGameObject() const { return *gameObject_; }
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }

    // Routines owned by this component, stopped when it is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend struct World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
};

class GameObject final : public Object {
public:
    // A new object in the active scene.
    static GameObject& Create(std::string name);

    // Adds a component and runs its Awake.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // The first live component of type T (or derived), or null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->IsAlive() && !c->IsDestroyPending())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->IsAlive() && !c->IsDestroyPending())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    void SetActive(bool on) { active_ = on; }
    bool IsActive() const { return active_; }
    // The scene it was created in; empty for objects kept across scene loads.
    const std::string& SceneName() const { return scene_; }
    bool IsKeptAcrossLoads() const { return kept_; }

    // Deferred to the end of the current frame (or the next frame's end outside one).
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    static void DestroyImmediate(GameObject* object);
    // Keeps the object when another scene is loaded.
    static void DontDestroyOnLoad(GameObject* object);

    // The first live, active object with this name, or null.
    static GameObject* Find(std::string_view name);

    RoutineHandle StartRoutine(Routine routine);

    ~GameObject() override;

private:
    friend struct World;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> component);

    std::vector<std::unique_ptr<Component>> components_;
    std::string scene_;
    bool active_ = true;
    bool kept_ = false;
};

// Every live game object, in creation order (destroyed ones left out).
std::vector<GameObject*> AllGameObjects(bool includeInactive = false);

// The first live component of type T on a live object, or null (inactive objects are skipped
// unless asked for).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto* go : AllGameObjects(includeInactive))
        if (auto* t = go->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto* go : AllGameObjects(includeInactive))
        for (auto* t : go->GetComponents<T>()) out.push_back(t);
    return out;
}

// The single-instance pattern of objects that outlive scene loads. Call from Awake: the first
// instance of T is kept across loads and true is returned; a later instance destroys its own
// game object and returns false.
template <class T>
bool KeepSingleInstance(T& self) {
    for (auto* other : FindObjectsOfType<T>(true))
        if (other != &self) {
            GameObject::Destroy(&self.GetGameObject());
            return false;
        }
    GameObject::DontDestroyOnLoad(&self.GetGameObject());
    return true;
}

}  // namespace Platform
