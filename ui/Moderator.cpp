/*
 * Shows queued moderator lines one popup at a time. Each AddModerator overload builds an entry and
 * passes it to Enqueue, and ShowModerator takes the head when nothing is on screen. The popup
 * types the line and closes by its timer or button, and PreClose then fires the callback that
 * frees the queue. OnClosed runs the entry's onComplete and posts the next ShowModerator to the
 * loop.
 */
#include "ui/Moderator.h"

#include "foundation/GlobalActionRunner.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/TweenRunner.h"
#include "ui/AudioManager.h"

Popup_Moderator::Popup_Moderator(std::string name) : BasePopup(std::move(name)) {
    auto& content = ContentRoot();
    text_ = &content.Add<Platform::Ui::Text>("Text");
    sprite_ = &content.Add<Platform::Ui::Image>("Sprite");
    imageArea_ = &content.Add("ImageArea");
    imageArea_->SetActive(false);
    close_ = &content.Add<Platform::Ui::Button>("CloseButton");
    close_->onClick.AddListener([this] { CloseModerator(); });
    // The moderator's line is read to the end: only its own button or its time closes it.
    DisableBackgroundClose();
}

Popup_Moderator::~Popup_Moderator() { Platform::StopAllRoutines(static_cast<const Popup_Moderator*>(this)); }

Popup_Moderator* Popup_Moderator::Setup(const std::string& text, const std::string& sprite,
                                        std::vector<std::string> pointedAt, std::function<void()> onClose) {
    sprite_->spriteId = sprite;
    sprite_->SetActive(!sprite.empty());
    pointedAt_ = std::move(pointedAt);
    onClose_ = std::move(onClose);
    // Must come before the typing time is computed, because the animator call in it is handed
    // messageChangeLength.
    WriteMessage(text);
    // For 20 letters this is 1.4 s. A sprite or list then closes at 3.4 s, and a single copy
    // starts flying at 2.15 s and lands at 3.4 s.
    const double typing = messageChangeLength * static_cast<double>(SecondsPerLetter);
    if (pointedAt_.size() == 1 && sprite.empty()) {
        // One object: a copy of it flies back to it once the line is read.
        imageArea_->SetActive(true);
        auto& copy = imageArea_->Add("Copy_" + pointedAt_[0]);
        copy.Rect().localScale = {1.249f, 1.249f, 1};
        Wait(typing + FlyDelay, [this, &copy] {
            auto tween = Platform::Ui::TweenRunner::Main().Move(copy, {0, -600}, FlySeconds);
            tween->SetEase(Platform::Ui::Ease::InOutQuad);
            tween->OnComplete([this, &copy] {
                copy.SetActive(false);
                CloseModerator(1);
            });
        });
    } else {
        // Shown only for two or more objects. A single object that comes with a sprite leaves the
        // area hidden.
        imageArea_->SetActive(pointedAt_.size() > 1);
        Wait(typing + ReadSeconds, [this] { CloseModerator(); });
    }
    return this;
}

void Popup_Moderator::WriteMessage(const std::string& text) {
    // Receives the previous text as well as the new one, so prevMessage may be overwritten only
    // after this call.
    Foundation::TextAnimateWriter::AnimateText(writer_, *text_, text, SecondsPerLetter, prevMessage,
                                               messageChangeLength);
    prevMessage = text;
    if (auto audio = AudioManager::Find())
        audio->PlaySound(SoundType::TypingSound, 1, 0, messageChangeLength * SecondsPerLetter);
    SetActive(true);
}

void Popup_Moderator::CloseModerator(int frames) {
    if (frames > 0) {
        // Comes back with 0 once the frames have passed, so the code below runs at the actual
        // close.
        WaitFrame([this] { CloseModerator(0); }, frames);
        return;
    }
    // The button and the timer can both arrive here, and the later one must not close again.
    if (IsClosing()) return;
    imageArea_->SetActive(false);
    Close(nullptr, 0.1);
}

void Popup_Moderator::PreClose() { RunOnClose(); }

void Popup_Moderator::RunOnClose() {
    // Close-all takes the popup off the stack without CloseModerator: the queue must still move on.
    auto action = std::move(onClose_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly. That keeps
    // a second PreClose from running the action again.
    onClose_ = nullptr;
    if (action) Platform::Loop::Guard("Popup_Moderator.onClose", action);
}

Moderator::~Moderator() { *alive_ = false; }

void Moderator::AddModerator(const std::string& text, std::function<void()> onComplete, const Platform::Ui::Image* image) {
    Entry entry{text, std::move(onComplete), "", {}};
    // Keeps the name and not the pointer, so the image need not outlive the wait in the queue. A
    // null image gives a plain line.
    if (image) entry.pointedAt.push_back(image->Name());
    Enqueue(std::move(entry));
}

void Moderator::AddModerator(const std::string& text, std::function<void()> onComplete, const std::string& sprite,
                             bool resetQueue) {
    // The dropped entries' onComplete callbacks do not run.
    if (resetQueue) queue_.clear();
    Enqueue({text, std::move(onComplete), sprite, {}});
}

void Moderator::AddModerator(const std::string& text, std::function<void()> onComplete,
                             const std::vector<const Platform::Ui::Widget*>& objects) {
    Entry entry{text, std::move(onComplete), "", {}};
    // Null objects are skipped. If exactly one remains, the popup takes its fly-back path.
    for (const auto* o : objects)
        if (o) entry.pointedAt.push_back(o->Name());
    Enqueue(std::move(entry));
}

void Moderator::Enqueue(Entry entry) {
    queue_.push_back(std::move(entry));
    ShowModerator();
}

void Moderator::ShowModerator() {
    if (showing_ || queue_.empty()) return;
    Entry entry = std::move(queue_.front());
    queue_.pop_front();
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!popups) {
        // Nothing can show it (a headless client): the line is done at once so the match goes on.
        Platform::Debug::LogWarning("[Moderator]: no popup manager; skipping: " + entry.text);
        OnClosed(std::move(entry.onComplete));
        return;
    }
    // Set before the popup opens, so a line added meanwhile waits in the queue.
    showing_ = true;
    std::weak_ptr<bool> alive = alive_;
    auto* popup = popups->OpenPopup<Popup_Moderator>();
    popup->Setup(entry.text, entry.sprite, std::move(entry.pointedAt),
                 [this, alive, onComplete = std::move(entry.onComplete)] {
                     // alive_ holds the only strong reference, so expiry means the Moderator is
                     // gone and its members must not be touched.
                     if (alive.expired()) return;
                     // Without this reset the posted ShowModerator would return at its first check
                     // and the queue would stall.
                     showing_ = false;
                     OnClosed(onComplete);
                 });
}

void Moderator::OnClosed(std::function<void()> onComplete) {
    if (onComplete) Platform::Loop::Guard("Moderator.onComplete", onComplete);
    // The next line shows on the next turn of the loop, once the closed popup has left the stack.
    std::weak_ptr<bool> alive = alive_;
    Platform::Loop::Main().Post([this, alive] {
        if (!alive.expired()) ShowModerator();
    });
}
