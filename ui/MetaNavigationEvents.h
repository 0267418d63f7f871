#pragma once
// Events of the meta screens' navigation.
#include <iterator>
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

// Opens the shop page at a section, carried as the section's name. Some screens name the
// section by its number (ShopSections: 0 Discount, 1 Coin, ...); it travels as the name too.
struct GoToShopEvent : Foundation::Event<GoToShopEvent> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.GoToShopEvent";
    explicit GoToShopEvent(std::string section) : targetSection(std::move(section)) {}
    explicit GoToShopEvent(int section) : targetSection(SectionName(section)) {}
    std::string targetSection;

    // The name of a shop-section number; a number outside the list stays as its digits.
    static std::string SectionName(int section) {
        static constexpr const char* names[] = {"Discount", "Coin", "Gem", "Sticker", "CosmeticOffer", "SpecialReward"};
        if (section >= 0 && section < int(std::size(names))) return names[section];
        return std::to_string(section);
    }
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
