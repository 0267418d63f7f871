/*
 * Loads the choice dialogues from a parsed asset, looks one up by its state and translates a
 * button's sound for playback. Read builds the new list aside and swaps it in only when the whole
 * asset has passed, so a failure leaves the previous dialogues in place. GetStateOptions then
 * serves from that list.
 */
#include "match/rules/NightActionOptionConfig.h"

#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Foundation::Json;

const std::map<SoundType, ButtonSoundType>& TextButtonModel::buttonSoundConvert() {
    // Built once, on first use. SoundType::Other has no entry, although Read accepts it, so
    // GetSoundType logs an error and returns nullopt for such a button.
    static const std::map<SoundType, ButtonSoundType> map = {
        {SoundType::CancelButton, ButtonSoundType::Cancel},
        {SoundType::ConfirmButton, ButtonSoundType::Confirm},
        {SoundType::ClosePopup, ButtonSoundType::Close},
        {SoundType::InquiryButton, ButtonSoundType::Inquiry},
        {SoundType::SelectPlayer, ButtonSoundType::SelectPlayer},
        {SoundType::SelectPlayerError, ButtonSoundType::SelectPlayerError},
        {SoundType::ButtonClick, ButtonSoundType::Click},
        {SoundType::OpenPopup, ButtonSoundType::Back},
    };
    return map;
}

std::optional<ButtonSoundType> TextButtonModel::GetSoundType() const {
    const auto& map = buttonSoundConvert();
    auto it = map.find(soundType);
    if (it == map.end()) {
        Platform::Debug::LogError("[TextButtonModel]: no button sound for sound type " +
                                  std::to_string(static_cast<int>(soundType)));
        return std::nullopt;
    }
    return it->second;
}

// The pointer leads into the vector, so it must not be kept across a successful Read or another
// change to the list.
const NightActionOptionModel* NightActionOptionConfig::GetStateOptions(NightActionState state) const {
    for (const auto& m : nightActionOptionModels)
        if (m.state == state) return &m;
    return nullptr;
}

bool NightActionOptionConfig::Read(const Json& j, AssetReader& reader) {
    const Json* list = reader.RequireArray(j, "", "nightActionOptionModels");
    if (list == nullptr) return false;
    std::vector<NightActionOptionModel> read;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = AssetReader::Index("nightActionOptionModels", i);
        const Json& e = (*list)[i];
        NightActionOptionModel m;
        if (!reader.Require(e, path, "state", m.state) || !reader.Optional(e, path, "firstMessage", m.firstMessage))
            return false;
        // An enum field can hold a number that no enumerator has, so the value is checked after
        // reading.
        if (!NightActionStateFromInt(static_cast<int>(m.state)))
            return reader.Fail(AssetReader::Member(path, "state"), "not a dialogue state");
        const Json* buttons = reader.RequireArray(e, path, "buttons");
        if (buttons == nullptr) return false;
        for (size_t k = 0; k < buttons->size(); ++k) {
            const std::string bPath = AssetReader::Index(AssetReader::Member(path, "buttons"), k);
            TextButtonModel b;
            if (!reader.Optional((*buttons)[k], bPath, "spriteType", b.spriteType) ||
                !reader.Optional((*buttons)[k], bPath, "text", b.text) ||
                !reader.Optional((*buttons)[k], bPath, "soundType", b.soundType))
                return false;
            // The bounds follow the enumerators: 0 to 2 for ButtonSpriteType, 0 to 8 for
            // SoundType. A new enumerator needs its bound raised here, or buttons using it make
            // the whole Read fail.
            const int sprite = static_cast<int>(b.spriteType), sound = static_cast<int>(b.soundType);
            if (sprite < 0 || sprite > 2) return reader.Fail(AssetReader::Member(bPath, "spriteType"), "not a button");
            if (sound < 0 || sound > 8) return reader.Fail(AssetReader::Member(bPath, "soundType"), "not a sound");
            m.buttons.push_back(std::move(b));
        }
        read.push_back(std::move(m));
    }
    nightActionOptionModels = std::move(read);
    return true;
}

}  // namespace BoardGame::Logic
