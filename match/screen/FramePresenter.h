#pragma once
// Small profile widgets of the policy-card table: a profile frame, a name plaque and a name in
// the speaking queue.
#include <string>

#include "foundation/AssetManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace BoardGame::Kovra::Screen {

class FramePresenter : public Platform::Ui::Widget {
public:
    explicit FramePresenter(std::string name = "FramePresenter") : Widget(std::move(name)) {
        frame_ = &Add<Platform::Ui::Image>("Frame");
    }
    void Setup(const Foundation::UserFrameAsset& asset) { ChangeFrame(asset.sprite); }
    void ChangeFrame(const std::string& sprite) { frame_->spriteId = sprite; }
    Platform::Ui::Image& Frame() const { return *frame_; }

private:
    Platform::Ui::Image* frame_;
};

// The plaque sprite; the asset carries no text colour yet, so the name keeps its own.
class NamePlaquePresenter : public Platform::Ui::Widget {
public:
    explicit NamePlaquePresenter(std::string name = "NamePlaquePresenter") : Widget(std::move(name)) {
        plaque_ = &Add<Platform::Ui::Image>("Plaque");
        name_ = &Add<Platform::Ui::Text>("Name");
    }
    void Setup(const Foundation::NamePlaqueAsset& asset) { plaque_->spriteId = asset.sprite; }
    Platform::Ui::Image& Plaque() const { return *plaque_; }
    Platform::Ui::Text& NameText() const { return *name_; }

private:
    Platform::Ui::Image* plaque_;
    Platform::Ui::Text* name_;
};

class ShowNameOfPlayerInQueuePresenter : public Platform::Ui::Widget {
public:
    explicit ShowNameOfPlayerInQueuePresenter(std::string name = "ShowNameOfPlayerInQueuePresenter")
        : Widget(std::move(name)) {
        text_ = &Add<Platform::Ui::Text>("Name");
        text_->rightToLeft = true;
    }
    void SetName(const std::string& name) { text_->SetText(name); }
    Platform::Ui::Text& NameText() const { return *text_; }

private:
    Platform::Ui::Text* text_;
};

}  // namespace BoardGame::Kovra::Screen
