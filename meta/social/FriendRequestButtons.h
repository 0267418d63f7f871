#pragma once
// The friends tab's ways to ask for a friendship besides a playmate's row: the search box, the
// new-friend button and its tooltip; and the plain link buttons of menus and link lists.
//
//   SearchFriendPresenter/{SearchBox, Error, SendButton}
//   NewFriendTooltipBtn/Tooltip
#include <string>

#include "meta/startup/CommonConfig.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace Features::Social {

// A request by what was typed in the search box: "TRV…" as an in-house id, "09…" as a mobile
// number (sent in its canonical form when it is a valid one); the server decides the rest.
class SearchFriendPresenter : public Platform::Ui::Widget {
public:
    static constexpr double ErrorSeconds = 2;
    explicit SearchFriendPresenter(std::string name = "SearchFriendPresenter");
    void SendFriendRequest();
    void StartValidateSearchString();
    bool ValidateTarveskId(const std::string& text);
    bool ValidatePhoneNumber(const std::string& text);
    void ResetSearchFriendData();
    void ClearSearchBox();
    void SetTarveskId(std::string id) { tarveskId_ = std::move(id); }
    void SetPhoneNumber(std::string number) { phoneNumber_ = std::move(number); }

    Platform::Ui::InputField& SearchBox() const { return *box_; }
    Platform::Ui::Widget& Error() const { return *error_; }

private:
    void ShowError();
    Platform::Ui::InputField* box_;
    Platform::Ui::Widget* error_;
    std::string tarveskId_, phoneNumber_;
    int errorShows_ = 0;
};

// Opens the new-friend popup.
class NewFriendBtn : public Platform::Ui::Button {
public:
    explicit NewFriendBtn(std::string name = "NewFriendBtn");
    void Execute();
};

// Shows or hides the new-friend tooltip.
class NewFriendTooltipBtn : public Platform::Ui::Button {
public:
    explicit NewFriendTooltipBtn(std::string name = "NewFriendTooltipBtn");
    void Execute();
    void CloseTooltip();
    bool Trigger() const { return trigger_; }
    Platform::Ui::Widget& Tooltip() const { return *tooltip_; }

private:
    Platform::Ui::Widget* tooltip_;
    bool trigger_ = false;
};

// Opens its link through the link opener (its scheme rule applies).
class BtnOpenLink : public Platform::Ui::Button {
public:
    explicit BtnOpenLink(std::string name = "BtnOpenLink", std::string link = {});
    // False when the link was refused.
    bool OnClick();
    std::string Link;
};

// A row of the social-media links: its title and its link button.
class SetSocialMediaItems : public Platform::Ui::Widget {
public:
    explicit SetSocialMediaItems(std::string name = "SetSocialMediaItems");
    void Execute(const Core::Startup::SocialMediaModel& model);
    Platform::Ui::Text& Title() const { return *title_; }
    BtnOpenLink& Button() const { return *btn_; }

private:
    Platform::Ui::Text* title_;
    BtnOpenLink* btn_;
};

}  // namespace Features::Social
