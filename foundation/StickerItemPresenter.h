#pragma once
// The views of one sticker: a still one shows its sprite, an animated one plays its animation.
// A view shows the asset it is given and reports a click with the asset's unique id.
#include <functional>
#include <string>

#include "foundation/AssetManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Widget.h"

namespace Foundation {

class StickerItemPresenter : public Platform::Ui::Widget {
public:
    using Click = std::function<void(const std::string&)>;
    explicit StickerItemPresenter(std::string name);

    Platform::Ui::Button& sendButton;
    StickerAsset asset;
    Click onClick;

    // Shows the asset and keeps the click callback.
    void SetupWithClick(const StickerAsset& sticker, Click click);
    virtual void ApplyItemLayout() = 0;
    virtual void PlayStickerAnimation() = 0;
    virtual void ShowStickerAsset(const StickerAsset& sticker) = 0;
};

class StickerSpriteItemPresenter : public StickerItemPresenter {
public:
    explicit StickerSpriteItemPresenter(std::string name);
    Platform::Ui::Image& image;

    void Setup(const StickerAsset& sticker) { ShowStickerAsset(sticker); }
    void Setup(const std::string& sprite);
    void ApplyItemLayout() override;
    void PlayStickerAnimation() override {}
    void ShowStickerAsset(const StickerAsset& sticker) override;
};

class StickerSpineItemPresenter : public StickerItemPresenter {
public:
    explicit StickerSpineItemPresenter(std::string name);
    Platform::Ui::SkeletonGraphic& skeleton;

    void ApplyItemLayout() override;
    // Plays the asset's animation once.
    void PlayStickerAnimation() override;
    void ShowStickerAsset(const StickerAsset& sticker) override;
};

}  // namespace Foundation
