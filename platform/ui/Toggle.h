#pragma once
// An on/off switch, optionally in a group where at most one toggle is on (and, unless the
// group allows switching off, exactly one once any has been turned on).
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Platform::Ui {

class Toggle;

class ToggleGroup : public Widget {
public:
    explicit ToggleGroup(std::string name) : Widget(std::move(name)) {}
    ~ToggleGroup() override;

    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The first toggle that is on, or nullptr.
    Toggle* ActiveToggle() const;
    const std::vector<Toggle*>& Toggles() const { return toggles_; }

private:
    friend class Toggle;
    std::vector<Toggle*> toggles_;
};

class Toggle : public Selectable {
public:
    explicit Toggle(std::string name, bool isOn = false) : Selectable(std::move(name)), isOn_(isOn) {}
    ~Toggle() override;

    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* Group() const { return group_; }
    // Joins a group (nullptr leaves it). Joining while on turns the group's others off.
    void SetGroup(ToggleGroup* group);

    // A simulated click: flips the toggle when the click can reach it.
    bool Click();

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool isOn_;
    ToggleGroup* group_ = nullptr;
};

}  // namespace Platform::Ui
