/*
 * Carries the display data of a season from the fetch to the screens. The page records are filled
 * by their constructors and offer no setters, so a change means assigning a whole new record. The
 * container implements a reading and a writing interface over the same members: one Initialize
 * call replaces everything, and the getters then return it. Before the first call the getters work
 * but give empty texts and default dates. Most getters return references into the container, so
 * what they refer to changes with the next Initialize.
 */
#pragma once
// The texts, image addresses and dates the season pass screens read: the page records and the
// one UI data container the data getter fills after a season fetch.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ApplicationSeams.h"
#include "meta/seasonpass/SeasonPassModel.h"

namespace Features::SeasonPass {

// The shop's record of the package that sells a subscription (only what the season pass fills).
struct ShopPackage {
    int64_t id = 0;
    std::string priority;
    // Optional so that a package without a badge name can be told apart from one whose name is
    // empty.
    std::optional<std::string> badgeName;
    std::string badgeImageId;
    int64_t price = 0;  // toman
    std::string imageId;
    std::string sku;
    // A list of pairs rather than a map, so the order of the items is kept and the same name may
    // occur more than once.
    std::vector<std::pair<std::string, float>> items;
    std::string packageType;
    std::string adjustEventId;
    std::string packageName;
    int count = -1;
    int64_t offerStartTime = 0, offerEndTime = 0;
};

class SeasonPassMainPageDto {
public:
    // Needed because the container holds the record as a plain member, which exists before any
    // season data arrives.
    SeasonPassMainPageDto() = default;
    // The texts are taken by value and moved in, so a caller passing temporaries pays for no copy.
    // Three of the four arguments are strings, so the compiler will not notice if they are
    // swapped.
    SeasonPassMainPageDto(std::string titleImageURL, std::string headerImageURL, DateTime endOfSeasonPassReminderTime,
                          std::string premiumPurchasButtonText)
        : title_(std::move(titleImageURL)), header_(std::move(headerImageURL)), reminder_(endOfSeasonPassReminderTime),
          button_(std::move(premiumPurchasButtonText)) {}
    // The reference lives as long as this record and shows the new text after the record is
    // assigned over; copy it to keep the old one.
    const std::string& GetTitleImageURL() const { return title_; }
    const std::string& GetHeaderImageURL() const { return header_; }
    DateTime GetEndOfSeasonPassReminderTime() const { return reminder_; }
    const std::string& GetPremiumPurchasButtonText() const { return button_; }

private:
    std::string title_, header_;
    DateTime reminder_{};
    std::string button_;
};

// The intro and end-notice records have one shape.
class SeasonPassIntroPageDto {
public:
    SeasonPassIntroPageDto() = default;
    // The image addresses come first, title then panel, and the description third. All are
    // strings, so only their order tells them apart.
    SeasonPassIntroPageDto(std::string titleImageURL, std::string panelImageURL, std::string description, DateTime finish)
        : title_(std::move(titleImageURL)), panel_(std::move(panelImageURL)), description_(std::move(description)), finish_(finish) {}
    const std::string& GetTitleImageURL() const { return title_; }
    const std::string& GetDescription() const { return description_; }
    const std::string& GetPanelImageURL() const { return panel_; }
    DateTime GetFinishedDateTime() const { return finish_; }

private:
    std::string title_, panel_, description_;
    DateTime finish_{};
};
// A type of its own with the inherited constructors, so an intro record cannot be passed where an
// end notice is expected. The reverse does compile, since a derived object converts to its base.
class SeasonPassEndNoticePageDto : public SeasonPassIntroPageDto {
public:
    using SeasonPassIntroPageDto::SeasonPassIntroPageDto;
};

class SeasonPassSubscriptionPageDto {
public:
    using PriceMap = std::map<SubscriptionKind, ShopPackage>;
    SeasonPassSubscriptionPageDto() = default;
    SeasonPassSubscriptionPageDto(std::string titleText, std::string specialRewardDescription, PriceMap prices)
        : title_(std::move(titleText)), special_(std::move(specialRewardDescription)), prices_(std::move(prices)) {}
    const std::string& GetTitleText() const { return title_; }
    const std::string& GetSpecialRewardDescription() const { return special_; }
    // Holds at most one package for each subscription kind. The map is const here, so operator[]
    // is not available: use find, which also covers a kind that has no package.
    const PriceMap& GetSubscriptionsPriceMap() const { return prices_; }

private:
    std::string title_, special_;
    PriceMap prices_;
};

class SeasonPassTutorialPageDto {
public:
    SeasonPassTutorialPageDto() = default;
    SeasonPassTutorialPageDto(std::string title, std::string description) : title_(std::move(title)), description_(std::move(description)) {}
    const std::string& GetTitle() const { return title_; }
    const std::string& GetDescription() const { return description_; }

private:
    std::string title_, description_;
};

// The reading side, kept apart from the writing interface below so that code given only this type
// cannot replace the season's data.
class SeasonPassUIDataRetriever {
public:
    virtual ~SeasonPassUIDataRetriever() = default;
    // Returned by value, unlike the name below, so the caller's text survives a later Initialize.
    virtual std::string GetSeasonPassCurrencyImageURL() const = 0;
    virtual DateTime GetSeasonPassStartDateTime() const = 0;
    virtual DateTime GetSeasonPassFinishDateTime() const = 0;
    virtual const std::string& GetSeasonPassName() const = 0;
    virtual const SeasonPassMainPageDto& GetSeasonPassMainPageDto() const = 0;
    virtual const SeasonPassSubscriptionPageDto& GetSeasonPassSubscriptionPageDto() const = 0;
    virtual const SeasonPassIntroPageDto& GetSeasonPassIntroPageDto() const = 0;
    virtual const SeasonPassTutorialPageDto& GetSeasonPassTutorialPageDto() const = 0;
    virtual const SeasonPassEndNoticePageDto& GetSeasonPassEndNoticePageDto() const = 0;
};

class SeasonPassUIDataInitializer {
public:
    virtual ~SeasonPassUIDataInitializer() = default;
    // Arguments of the same type stand side by side: start before finish, then currency image,
    // name, icon image and icon title, four strings in a row. Swapping two of them compiles and
    // shows up only on screen.
    virtual void Initialize(SeasonPassMainPageDto mainPage, SeasonPassSubscriptionPageDto subscriptionPage,
                            SeasonPassIntroPageDto introPage, SeasonPassTutorialPageDto tutorialPage,
                            SeasonPassEndNoticePageDto endNoticePage, DateTime start, DateTime finish,
                            std::string currencyImageURL, std::string name, std::string iconImageURL,
                            std::string metaIconTitle) = 0;
};

// Also the match screen's view of the season currency image.
class SeasonPassUIDataContainerService : public Foundation::ISeasonPassUIDataRetriever,
                                         public SeasonPassUIDataRetriever,
                                         public SeasonPassUIDataInitializer {
public:
    std::string GetSeasonPassCurrencyImageURL() const override { return currencyImageURL_; }
    DateTime GetSeasonPassStartDateTime() const override { return start_; }
    DateTime GetSeasonPassFinishDateTime() const override { return finish_; }
    const std::string& GetSeasonPassName() const override { return name_; }
    const SeasonPassMainPageDto& GetSeasonPassMainPageDto() const override { return mainPage_; }
    const SeasonPassSubscriptionPageDto& GetSeasonPassSubscriptionPageDto() const override { return subscriptionPage_; }
    const SeasonPassIntroPageDto& GetSeasonPassIntroPageDto() const override { return introPage_; }
    const SeasonPassTutorialPageDto& GetSeasonPassTutorialPageDto() const override { return tutorialPage_; }
    const SeasonPassEndNoticePageDto& GetSeasonPassEndNoticePageDto() const override { return endNoticePage_; }
    // The icon title and the icon address below are not part of the reading interface, so callers
    // need the container type itself to get them.
    const std::string& GetSeasonPassMetaIconTitle() const { return metaIconTitle_; }
    const std::string& GetSeasonPassIconImageURL() const { return iconImageURL_; }

    // Replaces every member and merges nothing: an empty text passed in clears the one from the
    // season before.
    void Initialize(SeasonPassMainPageDto mainPage, SeasonPassSubscriptionPageDto subscriptionPage,
                    SeasonPassIntroPageDto introPage, SeasonPassTutorialPageDto tutorialPage,
                    SeasonPassEndNoticePageDto endNoticePage, DateTime start, DateTime finish, std::string currencyImageURL,
                    std::string name, std::string iconImageURL, std::string metaIconTitle) override {
        // Members are assigned one by one, without a lock or a notification. Readers on another
        // thread could see a mix of two seasons, and a screen already open has to read the values
        // again.
        mainPage_ = std::move(mainPage);
        subscriptionPage_ = std::move(subscriptionPage);
        introPage_ = std::move(introPage);
        tutorialPage_ = std::move(tutorialPage);
        endNoticePage_ = std::move(endNoticePage);
        // Both dates are stored exactly as given; their order is not checked here.
        start_ = start;
        finish_ = finish;
        currencyImageURL_ = std::move(currencyImageURL);
        name_ = std::move(name);
        iconImageURL_ = std::move(iconImageURL);
        metaIconTitle_ = std::move(metaIconTitle);
    }

private:
    std::string currencyImageURL_, metaIconTitle_, iconImageURL_;
    // The braces give both dates a defined default value, so reading them before the first
    // Initialize is well defined.
    DateTime start_{}, finish_{};
    std::string name_;
    SeasonPassMainPageDto mainPage_;
    SeasonPassSubscriptionPageDto subscriptionPage_;
    SeasonPassIntroPageDto introPage_;
    SeasonPassTutorialPageDto tutorialPage_;
    SeasonPassEndNoticePageDto endNoticePage_;
};

class SeasonPassUIDataContainerServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    explicit SeasonPassUIDataContainerServiceInstaller(std::shared_ptr<SeasonPassUIDataContainerService> service)
        : service_(std::move(service)) {}
    // Registers the container itself without a wrapper, so what is found in the locator is the
    // same object the feature passes to its data getter and purchase requester.
    void Install() override { Foundation::ServiceLocator::Register(service_); }

private:
    std::shared_ptr<SeasonPassUIDataContainerService> service_;
};

}  // namespace Features::SeasonPass
