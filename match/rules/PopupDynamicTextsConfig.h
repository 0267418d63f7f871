#pragma once
// Screen assets: the texts of the match popups and of the refused-reservation toast.
#include <string>

#include "match/rules/AssetReader.h"

namespace BoardGame::Logic {

// X(field, default), in field order. A field missing from the asset keeps its default.
#define PARDAVEL_POPUP_DYNAMIC_TEXT_FIELDS(X) \
    X(WaitForReserveVoiceChat, "") \
    X(AnnounceStartConversation, "") \
    X(AnnounceElection, "") \
    X(AnnounceSpecialElectionNotSelected, "") \
    X(YouChooseForSpecialElection, "") \
    X(AnnounceElectionResult, "") \
    X(electionWasSuccessful, "") \
    X(electionWasFailed, "") \
    X(sendFriendShipSuccessMessage, "") \
    X(sendFriendShipFailMessage, "") \
    X(sendFriendReachLimit, "") \
    X(sendCancelFriendShipTitle, "") \
    X(showCancelFriendShipFailedMessage, "") \
    X(showCancelFriendShipSuccessFullMessage, "")

class PopupDynamicTextsConfig {
public:
#define PARDAVEL_TEXT_FIELD(field, value) std::string field = value;
    PARDAVEL_POPUP_DYNAMIC_TEXT_FIELDS(PARDAVEL_TEXT_FIELD)
#undef PARDAVEL_TEXT_FIELD
    bool Read(const Foundation::Json& j, AssetReader& reader);
};

class ToastTextConfig {
public:
    std::string YouAreNotAllowToReserveTurn;
    bool Read(const Foundation::Json& j, AssetReader& reader);
};

}  // namespace BoardGame::Logic
