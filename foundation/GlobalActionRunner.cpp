/*
 * Runs actions after a delay as coroutines tied to an owner address, and calls a list of listeners
 * once per frame. The service and the process-wide calls both go through RunAfterDelayFor, and the
 * owner they pass decides which stop call cancels them. The component enters itself in the service
 * locator when it awakes and leaves it when destroyed.
 */
#include "foundation/GlobalActionRunner.h"

#include <algorithm>

#include "platform/core/Debug.h"

namespace Foundation {

GeneralPurposePopupAndStateManager* PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;

namespace {

Platform::Routine Delayed(double seconds, std::function<void()> action) {
    co_await Platform::WaitForSeconds(seconds);
    if (action) action();
}

// Owner of PrimitiveGameManager's delayed calls.
const int primitiveOwner = 0;

}  // namespace

Platform::RoutineHandle RunAfterDelayFor(const void* owner, double seconds, std::function<void()> action) {
    return Platform::StartRoutine(owner, Delayed(seconds, std::move(action)));
}

void GlobalActionRunner::RunAfterDelay(double seconds, std::function<void()> action) {
    // With two base classes the RoutineHost part can have a different address from this, and the
    // owner is passed as a plain address.
    RunAfterDelayFor(static_cast<const RoutineHost*>(this), seconds, std::move(action));
}

void GlobalMonoBehaviour::RunAfterDelay(double seconds, std::function<void()> action) {
    StartRoutine(Delayed(seconds, std::move(action)));
}

// Handles count up from 1 and are not reused after removal.
int GlobalMonoBehaviour::AddUpdateListener(std::function<void()> listener) {
    listeners_.emplace_back(nextHandle_, std::move(listener));
    return nextHandle_++;
}

void GlobalMonoBehaviour::RemoveUpdateListener(int handle) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const auto& l) { return l.first == handle; }),
                     listeners_.end());
}

GlobalMonoBehaviour& GlobalMonoBehaviour::Instance() {
    if (auto* existing = Platform::FindObjectOfType<GlobalMonoBehaviour>(true)) return *existing;
    auto& go = Platform::GameObject::Create("GlobalMonoBehaviour");
    return go.AddComponent<GlobalMonoBehaviour>();
}

void GlobalMonoBehaviour::Awake() {
    // A duplicate component returns here, so it does not register itself over the kept one.
    if (!Platform::KeepSingleInstance(*this)) return;
    ServiceLocator::RegisterUnowned(this);
}

void GlobalMonoBehaviour::Update() {
    // Listeners may add or remove listeners while running, which would invalidate iteration over
    // listeners_. With the copy, such changes show from the next frame.
    const auto copy = listeners_;
    for (const auto& l : copy) {
        if (!l.second) continue;
        try {
            l.second();
        } catch (const std::exception& e) {
            Platform::Debug::LogError(std::string("[GlobalMonoBehaviour]: Update listener failed: ") + e.what());
        }
    }
}

void GlobalMonoBehaviour::OnDestroy() { ServiceLocator::UnRegisterInstance(this); }

void PrimitiveGameManager::DelayCall(double seconds, std::function<void()> callback) {
    RunAfterDelayFor(&primitiveOwner, seconds, std::move(callback));
}

// Only the address of primitiveOwner matters; its value is not read.
void PrimitiveGameManager::CancelAllDelayCalls() { Platform::StopAllRoutines(&primitiveOwner); }

}  // namespace Foundation
