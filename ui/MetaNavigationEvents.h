#pragma once
// Events of the meta screens' navigation.
#include <string>
#include <string_view>

#include "foundation/BasicEventManager.h"

// Asks the page navigator to switch to the page of that index (GamePages).
struct ChangePageEvent : Foundation::Event<ChangePageEvent> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.ChangePageEvent";
    explicit ChangePageEvent(int index) : targetIndex(index) {}
    int targetIndex;
};

// The main-menu pager now shows `page`.
struct PageWasChangedEvent : Foundation::Event<PageWasChangedEvent> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.PageWasChangedEvent";
    explicit PageWasChangedEvent(int p) : page(p) {}
    int page;
};

// Opens the shop page at a section, carried as the section's name.
struct GoToShopEvent : Foundation::Event<GoToShopEvent> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.GoToShopEvent";
    explicit GoToShopEvent(std::string section) : targetSection(std::move(section)) {}
    std::string targetSection;
};

// Every open meta screen returns to the home page. One event under both names.
struct GoToHomeEvent : Foundation::Event<GoToHomeEvent> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.GoToHomeEvent";
};
using ReturnToHomeEvent = GoToHomeEvent;

struct GoToLeaderboardEvent : Foundation::Event<GoToLeaderboardEvent> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.GoToLeaderboardEvent";
};

struct LimitedOfferExistEvent : Foundation::Event<LimitedOfferExistEvent> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.LimitedOfferExistEvent";
    explicit LimitedOfferExistEvent(bool active) : isActive(active) {}
    bool isActive;
};

// A server fetch failed; the data-error message is shown.
struct CouldntGetDataFromServerEvent : Foundation::Event<CouldntGetDataFromServerEvent> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.CouldntGetDataFromServerEvent";
};
