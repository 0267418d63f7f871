/*
 * Builds the still and animated sticker views on a shared base that handles the send button.
 * SetupWithClick shows a sticker through the subclass's ShowStickerAsset, which stores it in
 * asset, and a later click passes that asset's id to the callback.
 */
#include "foundation/StickerItemPresenter.h"

namespace Foundation {

StickerItemPresenter::StickerItemPresenter(std::string name)
    : Widget(std::move(name)), sendButton(Add<Platform::Ui::Button>("sendButton"))
{
    // The listener reads onClick and asset at click time, so one registration serves every later
    // setup.
    sendButton.onClick.AddListener([this] {
        if (onClick) onClick(asset.uniqueID);
    });
}

void StickerItemPresenter::SetupWithClick(const StickerAsset& sticker, Click click)
{
    ShowStickerAsset(sticker);
    onClick = std::move(click);
}

StickerSpriteItemPresenter::StickerSpriteItemPresenter(std::string name)
    : StickerItemPresenter(std::move(name)), image(Add<Platform::Ui::Image>("image"))
{
}

// Changes the picture only: asset keeps its value, and so does the id a click reports.
void StickerSpriteItemPresenter::Setup(const std::string& sprite) { image.spriteId = sprite; }

void StickerSpriteItemPresenter::ApplyItemLayout() { image.Rect().Stretch(); }

void StickerSpriteItemPresenter::ShowStickerAsset(const StickerAsset& sticker)
{
    asset = sticker;
    // The sprite sheet stands in when the sticker names no single sprite.
    image.spriteId = sticker.sprite.empty() ? sticker.spriteSheet : sticker.sprite;
}

StickerSpineItemPresenter::StickerSpineItemPresenter(std::string name)
    : StickerItemPresenter(std::move(name)), skeleton(Add<Platform::Ui::SkeletonGraphic>("skeleton"))
{
}

void StickerSpineItemPresenter::ApplyItemLayout() { skeleton.Rect().Stretch(); }

void StickerSpineItemPresenter::PlayStickerAnimation() { skeleton.SetAnimation(0, asset.animationName, false); }

void StickerSpineItemPresenter::ShowStickerAsset(const StickerAsset& sticker)
{
    // Must be stored before playing, since PlayStickerAnimation takes the animation name from
    // asset.
    asset = sticker;
    skeleton.skeletonName = sticker.skeletonData;
    PlayStickerAnimation();
}

}  // namespace Foundation
