/*
 * Finds an emote's look by scanning the configs in list order, skipping null entries and comparing
 * names after both pass through the same CurrencyKey conversion.
 */
#include "match/rules/EmotePresentationConfig.h"

#include "foundation/ApplicationSeams.h"

namespace BoardGame::Logic {

std::shared_ptr<const EmotePresentationConfig> EmotePresentationConfigRepository::FindEmotePresentationConfig(
    const std::string& emoteName) const {
    const std::string key = Foundation::CurrencyKey(emoteName);
    for (const auto& config : emotePresentationConfigs)
        if (config && Foundation::CurrencyKey(config->emoteName) == key) return config;
    return nullptr;
}

}  // namespace BoardGame::Logic
