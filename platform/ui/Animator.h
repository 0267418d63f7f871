#pragma once
// A state machine of named animation states. Play enters a state directly; a trigger takes
// the transition out of the current state (or from any state) that listens to it, and a
// trigger no transition takes stays set until one does, as an engine animator keeps it.
// Everything that played and every trigger set is recorded for tests.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/ui/Widget.h"

namespace Platform::Ui {

class Animator : public Widget {
public:
    explicit Animator(std::string name) : Widget(std::move(name)) {}

    // The first state added is the entry state.
    void AddState(std::string state, double lengthSeconds = 0);
    // An empty `from` means any state.
    void AddTransition(std::string from, std::string trigger, std::string to);
    bool HasState(std::string_view state) const;

    // Enters a state; false (and a warning) for an unknown state or an inactive animator.
    bool Play(std::string_view state);
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    void SetBool(std::string_view name, bool value) { params_[std::string(name)] = value; }
    void SetInteger(std::string_view name, int value) { params_[std::string(name)] = value; }
    void SetFloat(std::string_view name, float value) { params_[std::string(name)] = value; }
    // The default (false / 0) when the parameter was never set or has another type.
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    // The current state ("" before anything was added).
    const std::string& CurrentState() const;
    double CurrentStateLength() const;
    double StateLength(std::string_view state) const;

    // Every state entered, in order (Play and transitions alike), and every trigger set.
    const std::vector<std::string>& Played() const { return played_; }
    const std::vector<std::string>& TriggersSet() const { return triggersSet_; }
    void ClearRecord();

private:
    struct Transition {
        std::string from, trigger, to;
    };
    void Enter(const std::string& state);
    // Takes transitions while a set trigger allows one.
    void TakeTransitions();

    std::map<std::string, double, std::less<>> states_;
    std::vector<Transition> transitions_;
    std::set<std::string, std::less<>> pendingTriggers_;
    std::map<std::string, std::variant<bool, int, float>, std::less<>> params_;
    std::string current_;
    std::vector<std::string> played_;
    std::vector<std::string> triggersSet_;
};

}  // namespace Platform::Ui
