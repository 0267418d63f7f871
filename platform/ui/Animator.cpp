/*
 * Runs a state machine with no clock: states change only inside Play and SetTrigger, and a state's
 * length is just stored for callers to read. Both methods end in TakeTransitions, which uses up
 * pending triggers and passes through Enter, where the current state and the record change
 * together.
 */
#include "platform/ui/Animator.h"

#include "platform/core/Debug.h"

namespace Platform::Ui {

namespace {
// The type must match exactly, with no conversion: after SetInteger("n", 3), GetFloat("n") gives
// 0.
template <class T>
T Get(const auto& params, std::string_view name) {
    auto it = params.find(name);
    if (it == params.end()) return T{};
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return T{};
}
}  // namespace

void Animator::AddState(std::string state, double lengthSeconds) {
    // The entry state becomes current without passing through Enter, so Played() does not list it.
    if (current_.empty() && states_.empty()) current_ = state;
    // Adding a known state again replaces its length. A negative or NaN length fails the
    // comparison and becomes 0.
    states_[std::move(state)] = lengthSeconds > 0 ? lengthSeconds : 0;
}

void Animator::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
}

bool Animator::HasState(std::string_view state) const { return states_.find(state) != states_.end(); }

bool Animator::Play(std::string_view state) {
    if (!ActiveInHierarchy()) {
        Debug::LogWarning("Animator " + Path() + " is not active; cannot play " + std::string(state));
        return false;
    }
    auto it = states_.find(state);
    if (it == states_.end()) {
        Debug::LogWarning("Animator " + Path() + ": state could not be found: " + std::string(state));
        return false;
    }
    Enter(it->first);
    // A trigger left pending can leave the new state at once: with "go" set and a transition from
    // A to B on it, Play("A") records A, then B, and ends in B.
    TakeTransitions();
    return true;
}

void Animator::SetTrigger(std::string_view trigger) {
    triggersSet_.emplace_back(trigger);
    // The pending triggers are a set, so setting one twice before it is taken allows one
    // transition, while the record lists both. On an inactive animator the trigger waits for a
    // later Play or SetTrigger.
    pendingTriggers_.emplace(trigger);
    if (ActiveInHierarchy()) TakeTransitions();
}

void Animator::ResetTrigger(std::string_view trigger) {
    auto it = pendingTriggers_.find(trigger);
    if (it != pendingTriggers_.end()) pendingTriggers_.erase(it);
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return pendingTriggers_.find(trigger) != pendingTriggers_.end();
}

bool Animator::GetBool(std::string_view name) const { return Get<bool>(params_, name); }
int Animator::GetInteger(std::string_view name) const { return Get<int>(params_, name); }
float Animator::GetFloat(std::string_view name) const { return Get<float>(params_, name); }

const std::string& Animator::CurrentState() const { return current_; }

double Animator::CurrentStateLength() const { return StateLength(current_); }

double Animator::StateLength(std::string_view state) const {
    auto it = states_.find(state);
    return it == states_.end() ? 0 : it->second;
}

void Animator::ClearRecord() {
    played_.clear();
    triggersSet_.clear();
}

void Animator::Enter(const std::string& state) {
    current_ = state;
    played_.push_back(state);
}

void Animator::TakeTransitions() {
    // A cycle of transitions on triggers that stay set would never end; each transition
    // consumes its trigger, so the number of set triggers bounds the steps.
    while (!pendingTriggers_.empty()) {
        const Transition* taken = nullptr;
        for (const Transition& t : transitions_) {
            // The first match in the order of adding wins, and an any-state transition has no
            // lower rank. A transition to an unknown state is passed over and leaves its trigger
            // set.
            if ((t.from.empty() || t.from == current_) && IsTriggerSet(t.trigger) && HasState(t.to)) {
                taken = &t;
                break;
            }
        }
        if (!taken) return;
        pendingTriggers_.erase(pendingTriggers_.find(taken->trigger));
        Enter(taken->to);
    }
}

}  // namespace Platform::Ui
