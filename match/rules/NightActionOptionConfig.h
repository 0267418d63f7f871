#pragma once
// Screen asset: the texts and buttons of each choice dialogue.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "match/rules/AssetReader.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {

enum class ButtonSpriteType : int { Green = 0, Red = 1, Yellow = 2 };

// Sounds of the audio service a button may name.
enum class SoundType : int {
    CancelButton = 0,
    ConfirmButton = 1,
    ClosePopup = 2,
    InquiryButton = 3,
    SelectPlayer = 4,
    SelectPlayerError = 5,
    ButtonClick = 6,
    OpenPopup = 7,
    Other = 8,
};

// The button sounds a dialogue plays.
enum class ButtonSoundType : int {
    Cancel = 0,
    Confirm = 1,
    Close = 2,
    Inquiry = 3,
    SelectPlayer = 4,
    SelectPlayerError = 5,
    Click = 6,
    Back = 7,
};

struct TextButtonModel {
    ButtonSpriteType spriteType = ButtonSpriteType::Green;
    std::string text;
    SoundType soundType = SoundType::ButtonClick;
    // The fixed map, the same in every instance.
    static const std::map<SoundType, ButtonSoundType>& buttonSoundConvert();

    // The button sound for soundType; a sound without an entry is logged as an error.
    std::optional<ButtonSoundType> GetSoundType() const;
};

struct NightActionOptionModel {
    NightActionState state = NightActionState::Reserved0;
    std::vector<TextButtonModel> buttons;
    std::string firstMessage;
};

class NightActionOptionConfig {
public:
    std::vector<NightActionOptionModel> nightActionOptionModels;

    // The first model of that state, or null.
    const NightActionOptionModel* GetStateOptions(NightActionState state) const;

    bool Read(const Foundation::Json& j, AssetReader& reader);
};

}  // namespace BoardGame::Logic
