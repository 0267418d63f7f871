#pragma once
// The match's session services, constructed with no arguments and registered in the service
// locator by the gameplay bootstraps: GameManager, GameUIDataManager, CosmeticManager,
// MicrophoneManager; and the screen's button events.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/IVoiceChatService.h"
#include "match/engine/PlayerRecords.h"

namespace BoardGame::Logic {

class GameModel;

// The session's handle on the running match.
class GameManager : public Foundation::IService {
public:
    GameManager() = default;
    void SetGameModel(GameModel* model) { gameModel_ = model; }
    GameModel* GetGameModel() const { return gameModel_; }

private:
    GameModel* gameModel_ = nullptr;
};

// The eleven screen configuration assets, kept as their JSON (the screen area reads them).
class GameUIDataManager : public Foundation::IService {
public:
    GameUIDataManager() = default;
    void SetConfigs(Json lastMove, Json roleCards, Json inGameStatic, Json nightActionOption, Json moderatorText,
                    Json timers, Json policyCardUi, Json partyUi, Json popupDynamicTexts, Json toastText,
                    Json electionCardUi);
    // By name: "lastMove", "roleCards", ... "electionCardUi"; null when not set.
    const Json* GetConfig(std::string_view name) const;
    size_t ConfigCount() const { return configs_.size(); }

private:
    std::map<std::string, Json, std::less<>> configs_;
};

// Kinds of cosmetic asset models.
struct AvatarAsset {};
struct FrameAsset {};
struct NamePlaqueAsset {};

class CosmeticManager : public Foundation::IService {
public:
    CosmeticManager() = default;

    // The catalogue the asset models come from (the economy area fills it).
    void SetAssetModel(std::string_view kind, const CosmeticItemModel& model);
    // Ids and names of the defaults shown for unknown players.
    void SetDefaults(std::string avatarImageId, std::string frameImageId, std::string namePlaqueImageId);

    // The player's own profile from ProfileName, AvatarID, FrameID and NamePlaqueID; kept as
    // the current cosmetic data.
    CosmeticProfileDataModel GetMyCosmeticProfileData();
    // The same from the last friendly lobby owner's stored ids.
    CosmeticProfileDataModel GetLastLobbyOwnerCosmeticProfileData() const;
    // A default avatar, frame and name plaque (name kept as written).
    CosmeticProfileDataModel GetDefualtCosmeticProfileDataWith() const;
    template <typename T>
    std::optional<CosmeticItemModel> GetUserProfileCosmeticAssetModel(const std::string& imageId) const
    {
        return Find(KindOf<T>(), imageId);
    }
    const CosmeticProfileDataModel& CurrentCosmeticData() const { return current_; }

    // Where the stored ids come from (the data manager by default).
    std::function<std::string(std::string_view field)> readField;

private:
    template <typename T>
    static std::string_view KindOf()
    {
        if constexpr (std::is_same_v<T, AvatarAsset>) return "avatar";
        else if constexpr (std::is_same_v<T, FrameAsset>) return "frame";
        else return "namePlaque";
    }
    std::optional<CosmeticItemModel> Find(std::string_view kind, const std::string& imageId) const;
    CosmeticItemModel Item(std::string_view kind, const std::string& imageId) const;
    std::string Read(std::string_view field) const;

    std::map<std::string, std::map<std::string, CosmeticItemModel>, std::less<>> catalogue_;
    std::string defaultAvatar_ = "0", defaultFrame_ = "0", defaultNamePlaque_ = "0";
    CosmeticProfileDataModel current_;
};

class MicrophoneManager : public Foundation::IService {
public:
    MicrophoneManager() = default;
    // The voice service; found in the service locator when not set.
    void SetVoiceService(EssentialServices::Network::IVoiceChatService* voice) { voice_ = voice; }
    void ToggleMicrophone(bool on);
    void ActivateUserTalkAbility();
    void DeactivateUserTalkAbility();
    void SetMutePlayerLocally(int speakerId, bool mute);
    // With isChange, toggles the local mute of the speaker and answers the new state;
    // otherwise answers the current one.
    bool MutePlayerState(int speakerId, bool isChange);

private:
    EssentialServices::Network::IVoiceChatService* Voice() const;
    EssentialServices::Network::IVoiceChatService* voice_ = nullptr;
    std::map<int, bool> localMutes_;
};

// The in-match chat's switch as the match commands see it; the chat services register one
// when the match has chat (offline there is none, and switching changes nothing).
class IMatchChatSwitch {
public:
    virtual ~IMatchChatSwitch() = default;
    virtual void SetMatchChatActive(bool active) = 0;
    virtual bool IsMatchChatActive() const = 0;
};
// The registered switch, or null.
inline IMatchChatSwitch* FindMatchChatSwitch()
{
    for (const auto& service : Foundation::ServiceLocator::FindAll<Foundation::IService>())
        if (auto* chat = dynamic_cast<IMatchChatSwitch*>(service.get())) return chat;
    return nullptr;
}

// Button presses the match screen propagates (the button sounds listen for them).
class GenericButtonPressEvent : public Foundation::GameEvent {
public:
    std::string_view TypeName() const override { return "BoardGame.Logic.GenericButtonPressEvent"; }
};
#define PV_BUTTON_EVENT(Name)                                                                  \
    class Name : public GenericButtonPressEvent {                                              \
    public:                                                                                    \
        std::string_view TypeName() const override { return "BoardGame.Logic." #Name; }      \
    };
PV_BUTTON_EVENT(CancelButtonPressEvent)
PV_BUTTON_EVENT(ConfirmButtonPressEvent)
PV_BUTTON_EVENT(InquiryButtonPressEvent)
PV_BUTTON_EVENT(SelectPlayerButtonPressEvent)
PV_BUTTON_EVENT(SelectPlayerErrorButtonPressEvent)
PV_BUTTON_EVENT(CloseButtonPressEvent)
PV_BUTTON_EVENT(BackButtonPressEvent)
#undef PV_BUTTON_EVENT

}  // namespace BoardGame::Logic
