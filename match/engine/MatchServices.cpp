/*
 * Supplies the session services behind the match screen: configuration lookup, cosmetic profiles
 * and microphone control. Configurations and cosmetics are stored by setters and read back by name
 * or by kind and image id. A profile is assembled in two steps, first reading a stored id and then
 * looking that id up in the catalogue, so an id without a catalogue entry still yields an item.
 * Microphone calls go to a voice service that is looked up anew on each call, while local mutes
 * are also remembered here.
 */
#include "match/engine/MatchServices.h"

#include "foundation/DataManager.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

// Each entry is assigned under its fixed key, so a second call replaces the earlier values and the
// map stays at eleven entries.
void GameUIDataManager::SetConfigs(Json lastMove, Json roleCards, Json inGameStatic, Json nightActionOption,
                                   Json moderatorText, Json timers, Json policyCardUi, Json partyUi,
                                   Json popupDynamicTexts, Json toastText, Json electionCardUi)
{
    configs_["lastMove"] = std::move(lastMove);
    configs_["roleCards"] = std::move(roleCards);
    configs_["inGameStatic"] = std::move(inGameStatic);
    configs_["nightActionOption"] = std::move(nightActionOption);
    configs_["moderatorText"] = std::move(moderatorText);
    configs_["timers"] = std::move(timers);
    configs_["policyCardUi"] = std::move(policyCardUi);
    configs_["partyUi"] = std::move(partyUi);
    configs_["popupDynamicTexts"] = std::move(popupDynamicTexts);
    configs_["toastText"] = std::move(toastText);
    configs_["electionCardUi"] = std::move(electionCardUi);
}

// The pointer refers to the entry inside the map. A later SetConfigs writes new content into that
// same entry, so a caller holding the pointer then sees the new JSON.
const Json* GameUIDataManager::GetConfig(std::string_view name) const
{
    auto it = configs_.find(name);
    return it == configs_.end() ? nullptr : &it->second;
}

// The model is filed under its own imageId, so a second model with the same kind and image id
// replaces the first.
void CosmeticManager::SetAssetModel(std::string_view kind, const CosmeticItemModel& model)
{
    catalogue_[std::string(kind)][model.imageId] = model;
}

void CosmeticManager::SetDefaults(std::string avatar, std::string frame, std::string namePlaque)
{
    defaultAvatar_ = std::move(avatar);
    defaultFrame_ = std::move(frame);
    defaultNamePlaque_ = std::move(namePlaque);
}

std::optional<CosmeticItemModel> CosmeticManager::Find(std::string_view kind, const std::string& imageId) const
{
    auto k = catalogue_.find(kind);
    if (k == catalogue_.end()) return std::nullopt;
    auto it = k->second.find(imageId);
    if (it == k->second.end()) return std::nullopt;
    return it->second;
}

// An id missing from the catalogue is no failure here: the result is a default item that still
// carries the requested image id. Callers that must tell known from unknown use Find, which
// answers nullopt.
CosmeticItemModel CosmeticManager::Item(std::string_view kind, const std::string& imageId) const
{
    // Id, name and priority from the asset model; the image id from the stored field.
    CosmeticItemModel item = Find(kind, imageId).value_or(CosmeticItemModel{});
    item.imageId = imageId;
    return item;
}

std::string CosmeticManager::Read(std::string_view field) const
{
    // An installed readField answers every field by itself, and the data manager is then not
    // consulted even when the answer is empty.
    if (readField) return readField(field);
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    if (!data) return {};
    using namespace Foundation::DataFields;
    if (field == "ProfileName") return data->GetFieldOfType<ProfileName>().value;
    if (field == "AvatarID") return data->GetFieldOfType<AvatarID>().value;
    if (field == "FrameID") return data->GetFieldOfType<FrameID>().value;
    if (field == "NamePlaqueID") return data->GetFieldOfType<NamePlaqueID>().value;
    if (field == "LastFriendlyMatchOwnerAvatar") return data->GetFieldOfType<LastFriendlyMatchOwnerAvatar>().value;
    if (field == "LastFriendlyMatchOwnerFrame") return data->GetFieldOfType<LastFriendlyMatchOwnerFrame>().value;
    if (field == "LastFriendlyMatchOwnerNamePlaque")
        return data->GetFieldOfType<LastFriendlyMatchOwnerNamePlaque>().value;
    return {};
}

CosmeticProfileDataModel CosmeticManager::GetMyCosmeticProfileData()
{
    CosmeticProfileDataModel profile;
    profile.profileName = Read("ProfileName");
    profile.avatar = Item("avatar", Read("AvatarID"));
    profile.frame = Item("frame", Read("FrameID"));
    profile.namePlaque = Item("namePlaque", Read("NamePlaqueID"));
    // The copy kept here is what CurrentCosmeticData returns; it does not follow later changes to
    // the stored ids until this method runs again.
    current_ = profile;
    return profile;
}

// Only the three cosmetic items are filled in. The profile name is left as constructed, and the
// current cosmetic data is not touched.
CosmeticProfileDataModel CosmeticManager::GetLastLobbyOwnerCosmeticProfileData() const
{
    CosmeticProfileDataModel profile;
    profile.avatar = Item("avatar", Read("LastFriendlyMatchOwnerAvatar"));
    profile.frame = Item("frame", Read("LastFriendlyMatchOwnerFrame"));
    profile.namePlaque = Item("namePlaque", Read("LastFriendlyMatchOwnerNamePlaque"));
    return profile;
}

CosmeticProfileDataModel CosmeticManager::GetDefualtCosmeticProfileDataWith() const
{
    CosmeticProfileDataModel profile;
    profile.avatar = Item("avatar", defaultAvatar_);
    profile.frame = Item("frame", defaultFrame_);
    profile.namePlaque = Item("namePlaque", defaultNamePlaque_);
    return profile;
}

// A service set explicitly wins over the locator. The answer may be null, which callers must
// check.
EssentialServices::Network::IVoiceChatService* MicrophoneManager::Voice() const
{
    if (voice_) return voice_;
    auto found = Foundation::ServiceLocator::TryFind<EssentialServices::Network::IVoiceChatService>();
    return found.get();
}

void MicrophoneManager::ToggleMicrophone(bool on)
{
    if (on)
        ActivateUserTalkAbility();
    else
        DeactivateUserTalkAbility();
}

void MicrophoneManager::ActivateUserTalkAbility()
{
    if (auto* voice = Voice()) voice->ActivateUserTalkAbility();
}

void MicrophoneManager::DeactivateUserTalkAbility()
{
    if (auto* voice = Voice()) voice->DeactivateUserTalkAbility();
}

// The mute is recorded even when there is no voice service, so MutePlayerState can still answer
// and toggle it.
void MicrophoneManager::SetMutePlayerLocally(int speakerId, bool mute)
{
    localMutes_[speakerId] = mute;
    if (auto* voice = Voice()) voice->SetMutePlayerLocally(speakerId, mute);
}

bool MicrophoneManager::MutePlayerState(int speakerId, bool isChange)
{
    auto* voice = Voice();
    // The voice service's own answer takes precedence over the local record. Without a service, a
    // speaker not seen before is entered in the map as not muted, so a first toggle answers true.
    bool muted = voice ? voice->IsPlayerMutedLocally(speakerId) : localMutes_[speakerId];
    if (!isChange) return muted;
    SetMutePlayerLocally(speakerId, !muted);
    return !muted;
}

}  // namespace BoardGame::Logic
