#pragma once
// Raw keys of the preference store, outside the data fields: has, delete, get and set of
// texts and integers.
#include <string>

namespace Platform {
class PreferenceStore;
}

namespace Foundation {

class PrefsKeyManager {
public:
    static constexpr const char* NakamaUsername = "nakama_username";
    // Same value as the LastMatchID data field; the spelling is what stored files carry.
    static constexpr const char* LastUnfinishedMatchId = "LastUnifinishedMatchId";
    static constexpr const char* OfflineGameLobbyCount = "OfflineGameLobbyCount";
    static constexpr const char* VivoxRoomId = "VivoxRoomId";

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetInt(const std::string& key, int value);
    // Removes the raw keys above (a wipe of all local data).
    static void DeleteAllKnownKeys();

    // Tests point it at their own store; null means the process's preference store.
    static void UseStore(Platform::PreferenceStore* store);

private:
    static Platform::PreferenceStore& Store();
};

}  // namespace Foundation
