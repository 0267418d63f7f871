#pragma once
// Process-wide flags of the running session (not stored).
#include <string>

namespace Foundation {

struct FlagsHolder {
    inline static bool MustFindMatchAutomatically = false;
    inline static bool ShowGameUpdatePopup = false;
    // Set when every feature layer is built.
    inline static bool IsGameSetupAndReady = false;
    inline static std::string UpdatePopupContent;
    inline static bool MustCheckFlurryFromServer = true;
    inline static bool IsGameAvailable = true;
    inline static bool IsStickersFeatureAvailable = false;
    inline static bool IsFirstTimeGettingOccasionalOffer = false;
    inline static bool IsFirstTimeGettingStarterPack = false;
    inline static bool IsFriendlyMatchAvailable = false;
    inline static bool IsRadialBehaveActive = false;
    inline static bool IsRadialButtonActive = false;
    inline static bool IsMainMenuLoaded = false;

    // Back to the start-up values (a restart of the game, tests).
    static void Reset() {
        MustFindMatchAutomatically = false;
        ShowGameUpdatePopup = false;
        IsGameSetupAndReady = false;
        UpdatePopupContent.clear();
        MustCheckFlurryFromServer = true;
        IsGameAvailable = true;
        IsStickersFeatureAvailable = false;
        IsFirstTimeGettingOccasionalOffer = false;
        IsFirstTimeGettingStarterPack = false;
        IsFriendlyMatchAvailable = false;
        IsRadialBehaveActive = false;
        IsRadialButtonActive = false;
        IsMainMenuLoaded = false;
    }
};

}  // namespace Foundation
