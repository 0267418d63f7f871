#pragma once
// The moderator: a queue of moderator popups, shown one at a time. Each entry's onComplete
// runs when its popup closes, then the next entry shows. An entry may carry a sprite, or
// point at an image or at screen objects (the popup names them so that a screen can
// highlight them).
//
// The popup types its line at 0.07 s a letter with the typing sound and closes itself: a
// sprite or a list of objects stays (letters x 0.07 + 2) s; one object gets a copy that flies
// back to it after (letters x 0.07 + 0.75) s in 1.25 s, and the popup closes a frame later.
//
//   Popup_Moderator/Content/Text, Content/Sprite (image), Content/ImageArea, Content/CloseButton
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/TextAnimateWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

class Popup_Moderator : public BasePopup {
public:
    static constexpr float SecondsPerLetter = 0.07f;
    static constexpr double ReadSeconds = 2;
    static constexpr double FlyDelay = 0.75;
    static constexpr double FlySeconds = 1.25;

    explicit Popup_Moderator(std::string name = "Popup_Moderator");
    ~Popup_Moderator() override;

    Popup_Moderator* Setup(const std::string& text, const std::string& sprite, std::vector<std::string> pointedAt,
                           std::function<void()> onClose);

    Platform::Ui::Text& ModeratorText() const { return *text_; }
    Platform::Ui::Image& Sprite() const { return *sprite_; }
    Platform::Ui::Button& CloseButton() const { return *close_; }
    Platform::Ui::Widget& ImageArea() const { return *imageArea_; }
    // Names of the widgets this popup points at.
    const std::vector<std::string>& PointedAt() const { return pointedAt_; }
    int messageChangeLength = 0;

    // Closes after `frames` frames; the on-close action runs once however the popup leaves.
    void CloseModerator(int frames = 0);
    void PreClose() override;

private:
    void WriteMessage(const std::string& text);
    void RunOnClose();

    Platform::Ui::Text* text_;
    Platform::Ui::Image* sprite_;
    Platform::Ui::Widget* imageArea_;
    Platform::Ui::Button* close_;
    std::vector<std::string> pointedAt_;
    std::function<void()> onClose_;
    std::string prevMessage;
    Foundation::TextAnimateWriter writer_;
};

class Moderator : public Foundation::IService {
public:
    ~Moderator() override;

    void AddModerator(const std::string& text, std::function<void()> onComplete, const Platform::Ui::Image* image);
    // resetQueue drops the entries still waiting (the one on screen stays).
    void AddModerator(const std::string& text, std::function<void()> onComplete, const std::string& sprite = "",
                      bool resetQueue = false);
    void AddModerator(const std::string& text, std::function<void()> onComplete,
                      const std::vector<const Platform::Ui::Widget*>& objects);

    // Opens the popup of the queue's head unless one is on screen.
    void ShowModerator();

    size_t WaitingCount() const { return queue_.size(); }
    bool IsShowing() const { return showing_; }

private:
    struct Entry {
        std::string text;
        std::function<void()> onComplete;
        std::string sprite;
        std::vector<std::string> pointedAt;
    };
    void Enqueue(Entry entry);
    void OnClosed(std::function<void()> onComplete);

    std::deque<Entry> queue_;
    bool showing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class Moderator_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override { RegisterService(std::make_shared<Moderator>()); }
};
