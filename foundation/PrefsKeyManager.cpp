/*
 * Forwards raw-key calls to one preference store, chosen anew on each call: the override while one
 * is set, otherwise the process's own store.
 */
#include "foundation/PrefsKeyManager.h"

#include "platform/io/PreferenceStore.h"

namespace Foundation {

namespace {
// Not owned: the store must outlive its use here, until UseStore is given null or another store.
Platform::PreferenceStore* overrideStore = nullptr;
}

void PrefsKeyManager::UseStore(Platform::PreferenceStore* store) { overrideStore = store; }

Platform::PreferenceStore& PrefsKeyManager::Store() { return overrideStore ? *overrideStore : Platform::Preferences(); }

bool PrefsKeyManager::HasKey(const std::string& key) { return Store().HasKey(key); }
void PrefsKeyManager::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
std::string PrefsKeyManager::GetString(const std::string& key, const std::string& fallback) {
    return Store().GetString(key, fallback);
}
void PrefsKeyManager::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
int PrefsKeyManager::GetInt(const std::string& key, int fallback) { return Store().GetInt(key, fallback); }
void PrefsKeyManager::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }

void PrefsKeyManager::DeleteAllKnownKeys() {
    // Only these four keys go and other keys in the store survive, so a new key constant must be
    // added here to be wiped.
    for (const char* key : {NakamaUsername, LastUnfinishedMatchId, OfflineGameLobbyCount, VivoxRoomId})
        Store().DeleteKey(key);
}

}  // namespace Foundation
