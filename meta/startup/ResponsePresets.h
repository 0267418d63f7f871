#pragma once
// Readers of a main-server reply that carries a player's full profile: each reads its part in
// its constructor and caches it at once (tokens and identity, statistics, display information,
// the wallet and owned cosmetics). Bad input keeps defaults; nothing here throws.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/DataManager.h"
#include "foundation/JsonNode.h"
#include "meta/economy/WalletServices.h"

namespace Features::LayerThree::ResponsePresets {

class BaseDeserializer {
public:
    BaseDeserializer();
    virtual ~BaseDeserializer() = default;

protected:
    virtual void CacheData() = 0;
    std::shared_ptr<Foundation::DataManager> dataManager;
    std::shared_ptr<Economy::AssetModelContainer> assetModelContainer;
};

class WalletResponseDeserializer : public BaseDeserializer {
public:
    explicit WalletResponseDeserializer(const Foundation::JsonNode& reply);

protected:
    void CacheData() override;

private:
    Foundation::JsonNode reply_;
};

class AuthDataResponseDeserializer : public BaseDeserializer {
public:
    explicit AuthDataResponseDeserializer(const Foundation::JsonNode& reply);
    std::string uuid, id, mobileNumber, accessToken, refreshToken, jwtToken, passwordToken, tarveskId, cohortName;
    int sessionNumber = -1;

protected:
    void CacheData() override;
};

class PlayerStatsResponseDeserializer : public BaseDeserializer {
public:
    explicit PlayerStatsResponseDeserializer(const Foundation::JsonNode& reply);
    int cup = 0, fascismWins = 0, liberalWins = 0, liberalLoses = 0, fascismLoses = 0;
    std::string isSearchable;

protected:
    void CacheData() override;
};

class PlayerDisplayInfoResponseDeserializer : public BaseDeserializer {
public:
    explicit PlayerDisplayInfoResponseDeserializer(const Foundation::JsonNode& reply);
    std::string avatarId, frameId, namePlaqueId, profileName;
    int64_t createdTime = 0;

protected:
    void CacheData() override;
};

class ProfileResponseDeserializer : public BaseDeserializer {
public:
    explicit ProfileResponseDeserializer(const Foundation::JsonNode& reply);
    int ageClassificationCode = 0;
    bool isUserInTrialMode = false;
    bool isLiveLoggingActive = false;
    int adsCount = 0;
    std::string isSearchable;
    std::string joinedDate;
    std::unique_ptr<WalletResponseDeserializer> walletData;
    std::unique_ptr<AuthDataResponseDeserializer> authData;
    std::unique_ptr<PlayerStatsResponseDeserializer> statsData;
    std::unique_ptr<PlayerDisplayInfoResponseDeserializer> displayInfoData;

protected:
    void CacheData() override;
};

// Makes every full-profile reply (SingleUserDataResponseData) cache itself through
// ProfileResponseDeserializer.
void InstallProfileCacher();

}  // namespace Features::LayerThree::ResponsePresets
