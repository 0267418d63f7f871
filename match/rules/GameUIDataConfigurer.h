/*
 * Holds the match screen's assets behind shared pointers and passes them to a manager in one
 * SetConfigs call. Configure is a template, so it works with a manager type that has a fitting
 * SetConfigs but cannot be virtual. RegisterFor closes that gap: it wraps the asset in an Adapter,
 * which implements the virtual Configurer interface for one manager type and forwards to the
 * template.
 */
#pragma once
// Hands the eleven screen assets of the match to the game-UI data manager, in field order.
// The three assets the match screen defines (policy-card and party visuals, the election
// card) are carried as their JSON until the screen reads them.
#include "match/rules/EmotePresentationConfig.h"
#include <memory>

#include "foundation/ConfigurationManager.h"
#include "match/rules/InGameStaticConfigs.h"
#include "match/rules/LastMoveConfig.h"
#include "match/rules/ModeratorTextConfig.h"
#include "match/rules/NightActionOptionConfig.h"
#include "match/rules/PopupDynamicTextsConfig.h"
#include "match/rules/RoleCardsConfigs.h"
#include "match/rules/TimersConfig.h"

namespace BoardGame::Logic {

class GameUIDataConfigurer : public Foundation::ScriptableConfiguration {
public:
    std::shared_ptr<LastMoveConfig> lastMove = std::make_shared<LastMoveConfig>();
    std::shared_ptr<RoleCardsConfigs> RoleCards = std::make_shared<RoleCardsConfigs>();
    std::shared_ptr<InGameStaticConfigs> inGameStatic = std::make_shared<InGameStaticConfigs>();
    std::shared_ptr<NightActionOptionConfig> nightActionOption = std::make_shared<NightActionOptionConfig>();
    std::shared_ptr<ModeratorTextConfig> moderatorTextConfig = std::make_shared<ModeratorTextConfig>();
    std::shared_ptr<TimersConfig> timersConfig = std::make_shared<TimersConfig>();
    // Starts as an empty JSON object, not as JSON null.
    std::shared_ptr<Foundation::Json> policyCardUiConfig = std::make_shared<Foundation::Json>(Foundation::Json::object());
    std::shared_ptr<Foundation::Json> partyUiConfig = std::make_shared<Foundation::Json>(Foundation::Json::object());
    std::shared_ptr<PopupDynamicTextsConfig> popupDynamicTextsConfig = std::make_shared<PopupDynamicTextsConfig>();
    // The type needs the Logic:: prefix because the member has the same name and hides the type
    // inside the class.
    std::shared_ptr<Logic::ToastTextConfig> ToastTextConfig = std::make_shared<Logic::ToastTextConfig>();
    std::shared_ptr<Foundation::Json> ElectionCardUiData = std::make_shared<Foundation::Json>(Foundation::Json::object());
    std::shared_ptr<EmotePresentationConfigRepository> emotePresentationConfigRepository =
        std::make_shared<EmotePresentationConfigRepository>();

    template <typename Manager>
    void Configure(Manager& manager) const {
        // The arguments go by position. policyCardUiConfig, partyUiConfig and ElectionCardUiData
        // have the same type, so swapping two of them would still compile.
        manager.SetConfigs(lastMove, RoleCards, inGameStatic, nightActionOption, moderatorTextConfig,
                           timersConfig, policyCardUiConfig, partyUiConfig, popupDynamicTextsConfig,
                           ToastTextConfig, ElectionCardUiData);
    }

    // Registers this asset as the configurer of the manager type.
    template <typename Manager>
    void RegisterFor(Foundation::ConfigurationManager& configurationManager) {
        struct Adapter : Foundation::Configurer<Manager> {
            // Shared ownership, so the asset lives at least as long as the adapter that forwards
            // to it.
            std::shared_ptr<const GameUIDataConfigurer> source;
            void Configure(Manager& m) override { source->Configure(m); }
        };
        auto adapter = std::make_shared<Adapter>();
        // The asset must already be owned by a shared_ptr when RegisterFor is called, otherwise
        // shared_from_this has no owner to share and throws. The cast restores the concrete type,
        // which the template Configure needs.
        adapter->source = std::static_pointer_cast<const GameUIDataConfigurer>(shared_from_this());
        configurationManager.Register(std::static_pointer_cast<Foundation::IConfigurer>(adapter));
    }
};

}  // namespace BoardGame::Logic
