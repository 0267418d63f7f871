/*
 * Keeps one match id under a single preference key, so a new id replaces the last and a rejoin has
 * at most one match to try.
 */
#include "net/NakamaServicesUtility_PrefsKeyManager.h"

#include "foundation/PrefsKeyManager.h"

namespace EssentialServices::Network {

using Foundation::PrefsKeyManager;

void NakamaServicesUtility_PrefsKeyManager::Set_LastOngoingMatchId(const std::string& matchId)
{
    PrefsKeyManager::DeleteKey(PrefsKeyManager::LastUnfinishedMatchId);
    PrefsKeyManager::SetString(PrefsKeyManager::LastUnfinishedMatchId, matchId);
}

std::string NakamaServicesUtility_PrefsKeyManager::Get_LastOngoingMatchId()
{
    // An absent key reads as empty text, which RejoinPreviousMatch takes as nothing to rejoin.
    if (!PrefsKeyManager::HasKey(PrefsKeyManager::LastUnfinishedMatchId)) return "";
    return PrefsKeyManager::GetString(PrefsKeyManager::LastUnfinishedMatchId);
}

void NakamaServicesUtility_PrefsKeyManager::Remove_LastOngoingMatchId()
{
    if (PrefsKeyManager::HasKey(PrefsKeyManager::LastUnfinishedMatchId))
        PrefsKeyManager::DeleteKey(PrefsKeyManager::LastUnfinishedMatchId);
}

}  // namespace EssentialServices::Network
