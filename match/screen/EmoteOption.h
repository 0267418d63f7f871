#pragma once
// The seat's emote option: the content it shows, and the seam through which the economy side
// (which owns the wallet and the match items) adds the option to each seat.
#include <functional>
#include <memory>
#include <string>

#include "foundation/ServiceLocator.h"
#include "match/rules/EmotePresentationConfig.h"
#include "match/screen/PlayerOptions.h"

namespace BoardGame::Kovra::Screen {

class PlayerInfoPresenter;

class PlayerEmoteContent : public BasePlayerOptionContent {
public:
    static constexpr double DimSeconds = 0.5;
    explicit PlayerEmoteContent(std::string name);
    Platform::Ui::Image& image;
    // Takes the send action, the gift icon and the board position, then dims itself.
    void Setup(const PlayerOptionDataHolder& data) override;
    bool IsOpposite() const override { return false; }
    BoardRelatedPosition GetBoardRelatedPosition() const { return _boardRelatedPosition; }
    void SetDim(bool dim);
    void OnSelectEmote(const std::string& name);

private:
    std::function<void(const std::string&)> _sendEmote;
    BoardRelatedPosition _boardRelatedPosition = BoardRelatedPosition::UpperRight;
};

// What the seat asks of its emote option.
class EmoteOptionBase {
public:
    virtual ~EmoteOptionBase() = default;
    virtual void ActiveEmoteOption() = 0;
    virtual void DeactiveEmoteOption() = 0;
    virtual void SetEmoteOptionIcon(const std::string& emoteName) = 0;
};

// Registered by the in-match item feature; without it the seats carry no emote option.
class IEmoteOptionFactory : public Foundation::IService {
public:
    virtual void AddEmoteOption(PlayerInfoPresenter& seat,
                                std::shared_ptr<const Logic::EmotePresentationConfigRepository> repository) = 0;
};

}  // namespace BoardGame::Kovra::Screen
