#include "ui/Moderator.h"

#include "foundation/GlobalActionRunner.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

Popup_Moderator::Popup_Moderator(std::string name) : BasePopup(std::move(name)) {
    auto& content = ContentRoot();
    text_ = &content.Add<Platform::Ui::Text>("Text");
    sprite_ = &content.Add<Platform::Ui::Image>("Sprite");
    close_ = &content.Add<Platform::Ui::Button>("CloseButton");
    close_->onClick.AddListener([this] { Close(onClose_, 0); });
    // The moderator's line is read to the end: only its own button closes it.
    DisableBackgroundClose();
}

Popup_Moderator* Popup_Moderator::Setup(const std::string& text, const std::string& sprite,
                                        std::vector<std::string> pointedAt, std::function<void()> onClose) {
    text_->SetText(text);
    sprite_->spriteId = sprite;
    sprite_->SetActive(!sprite.empty());
    pointedAt_ = std::move(pointedAt);
    onClose_ = std::move(onClose);
    return this;
}

Moderator::~Moderator() { *alive_ = false; }

void Moderator::AddModerator(const std::string& text, std::function<void()> onComplete, const Platform::Ui::Image* image) {
    Entry entry{text, std::move(onComplete), "", {}};
    if (image) entry.pointedAt.push_back(image->Name());
    Enqueue(std::move(entry));
}

void Moderator::AddModerator(const std::string& text, std::function<void()> onComplete, const std::string& sprite,
                             bool resetQueue) {
    if (resetQueue) queue_.clear();
    Enqueue({text, std::move(onComplete), sprite, {}});
}

void Moderator::AddModerator(const std::string& text, std::function<void()> onComplete,
                             const std::vector<const Platform::Ui::Widget*>& objects) {
    Entry entry{text, std::move(onComplete), "", {}};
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
    showing_ = true;
    std::weak_ptr<bool> alive = alive_;
    auto* popup = popups->OpenPopup<Popup_Moderator>();
    popup->Setup(entry.text, entry.sprite, std::move(entry.pointedAt),
                 [this, alive, onComplete = std::move(entry.onComplete)] {
                     if (alive.expired()) return;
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
