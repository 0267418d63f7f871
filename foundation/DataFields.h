#pragma once
// Every data field of the application, with its type, category, default and storage.
// All are wipeable. Secrets live in the credential store; the servers' session keys live only
// for the running session. Fields of later features are declared the same way beside them.
#include "foundation/DataField.h"

namespace Foundation::DataFields {

// Identity, account and tokens
// device id used in the game-server sign-in: the account's credential, so it is secret
PV_DATA_FIELD(DeviceID, StringDataField, General, "", Credentials, true)
// the player's account id
PV_DATA_FIELD(UUID, StringDataField, General, "", Preferences, true)
// the player's numeric id as decimal text (an int is stored as its text)
PV_DATA_FIELD(ID, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(ProfileName, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(AvatarID, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(FrameID, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(NamePlaqueID, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(AccessToken, StringDataField, General, "", Credentials, true)
PV_DATA_FIELD(RefreshToken, StringDataField, General, "", Credentials, true)
PV_DATA_FIELD(JwtToken, StringDataField, General, "", Credentials, true)
PV_DATA_FIELD(PasswordToken, StringDataField, General, "", Credentials, true)
PV_DATA_FIELD(MobileNumber, StringDataField, General, "", Preferences, true)
// "TRV-" followed by six letters or digits
PV_DATA_FIELD(TarveskID, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(CohortName, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(ApplicationVersion, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(ServerTimeZone, StringDataField, General, "", Preferences, true)
// the profile reply's "is_searchable" as text ("true", "false" or empty)
PV_DATA_FIELD(IsSearchable, StringDataField, General, "", Preferences, true)
// a date with offset, as text
PV_DATA_FIELD(JoinedDate, StringDataField, Profile, "", Preferences, true)
// "yyyy-MM-dd"
PV_DATA_FIELD(FirstLoginDate, StringDataField, General, "", Preferences, true)
// "yyyy-MM-dd"
PV_DATA_FIELD(FirstLoginInCurrentDate, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(SessionNumber, IntegerDataField, General, 0, Preferences, true)
// 1 = true, -1 = false
PV_DATA_FIELD(IsUserAuthenticatedProperly, IntegerDataField, General, 0, Preferences, true)
// 1 = true
PV_DATA_FIELD(IsUserOTPVerifiedButHaventEnteredInfoYet, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(InstallDate, IntegerDataField, General, 0, Preferences, true)
// 1 or -1
PV_DATA_FIELD(IsUserOnTrialMode, IntegerDataField, General, -1, Preferences, true)
// UTC Unix seconds of the earliest allowed code resend
PV_DATA_FIELD(NextCodeResendTime, LongDataField, General, 0, Preferences, true)
PV_DATA_FIELD(IsFirstTimeToLaunchApp, BooleanDataField, General, false, Preferences, true)
PV_DATA_FIELD(IsFirstLoginInCurrentDay, BooleanDataField, General, false, Preferences, true)

// Servers
PV_DATA_FIELD(NakamaScheme, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(NakamaIP, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(NakamaPort, IntegerDataField, General, 0, Preferences, true)
// session only: never written
PV_DATA_FIELD(NakamaServerKey, StringDataField, General, "", Session, true)
PV_DATA_FIELD(NakamaMatchmakingQuery, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(VivoxActive, BooleanDataField, General, false, Preferences, true)
PV_DATA_FIELD(VivoxServerURI, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(VivoxIssuer, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(VivoxDomain, StringDataField, General, "", Preferences, true)
// session only: never written
PV_DATA_FIELD(VivoxSecretKey, StringDataField, General, "", Session, true)
PV_DATA_FIELD(PhotonVoiceActive, BooleanDataField, General, false, Preferences, true)
PV_DATA_FIELD(PhotonVoiceUrl, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(PhotonVoicePort, IntegerDataField, General, 0, Preferences, true)
// host
PV_DATA_FIELD(SocialSocketUrl, StringDataField, Social, "", Preferences, true)
PV_DATA_FIELD(SocialSocketPort, IntegerDataField, Social, 0, Preferences, true)
// scheme
PV_DATA_FIELD(SocialSocketSchema, StringDataField, Social, "", Preferences, true)
// namespace without the leading "/"
PV_DATA_FIELD(SocialSocketChannel, StringDataField, Social, "", Preferences, true)
// request time-out in seconds; 0 = not set
PV_DATA_FIELD(ServerTimeoutValue, IntegerDataField, General, 0, Preferences, true)

// Matchmaking and cooldown
// the match type the next matchmaking uses
PV_DATA_FIELD(MatchTypeID, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(ThisMatchStringQuery, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(IsAgeAppliedForMatchmaking, BooleanDataField, General, false, Preferences, true)
PV_DATA_FIELD(IsExperienceAppliedForMatchmaking, BooleanDataField, General, false, Preferences, true)
PV_DATA_FIELD(AgeClassificationCode, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(MinMatchCountForExperienceForMatchmaking, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(NormalMatchEntryCost, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(RadicalMatchEntryCost, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(NormalMatchTypeID, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(NormalMatchVetoState, BooleanDataField, General, false, Preferences, true)
PV_DATA_FIELD(GameMatchVetoState, BooleanDataField, General, false, Preferences, true)
PV_DATA_FIELD(DesiredMatchTypeName, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(RandomMatchTypeName, StringDataField, General, "", Preferences, true)
// Unix seconds
PV_DATA_FIELD(StartMatchmakingTick, IntegerDataField, General, 0, Preferences, true)
// Unix seconds
PV_DATA_FIELD(EndMatchmakingTick, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(StartMatchTick, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(EndMatchTick, IntegerDataField, General, 0, Preferences, true)
// matches of this session, from -1
PV_DATA_FIELD(MatchCounterInSession, IntegerDataField, General, -1, Session, true)
PV_DATA_FIELD(IsRefreshedCoolDown, BooleanDataField, General, false, Preferences, true)
PV_DATA_FIELD(RefreshedCoolDownCountInPastDay, IntegerDataField, General, 0, Preferences, true)
// Unix seconds as text
PV_DATA_FIELD(FirstRefreshedCoolDownTimeStampInPastDay, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(IsCoolDownEndedByTime, BooleanDataField, General, false, Preferences, true)
// Unix seconds as text
PV_DATA_FIELD(NextFreeMatchAvailableTimeStamp, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(MatchmakingIndicatorCap, IntegerDataField, General, 0, Preferences, true)
// Unix seconds as text
PV_DATA_FIELD(LastPlayedMatchTimeStamp, StringDataField, General, "", Preferences, true)
// Unix seconds
PV_DATA_FIELD(UnBlockTime, LongDataField, General, 0, Preferences, true)

// Match
// the unfinished match id (also kept under "LastUnifinishedMatchId")
PV_DATA_FIELD(LastMatchID, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(LastFriendlyMatchID, StringDataField, General, "", Preferences, true)
// fallback match id of a friendly room
PV_DATA_FIELD(LastFriendlyRoomName, StringDataField, General, "", Preferences, true)
// matches the game server terminated in this run
PV_DATA_FIELD(CanceledMatchByNakamaCounter, IntegerDataField, General, -1, Session, true)
// per-seat report flags; emptied at each match set-up
PV_DATA_FIELD(ReportedPlayersRole, StringDataField, Match, "", Preferences, true)
// the report-reason memory of the match; emptied at each match set-up
PV_DATA_FIELD(ReportedPlayersReasons, StringDataField, Match, "", Preferences, true)
// emptied at each match set-up
PV_DATA_FIELD(MutePlayerLocally, StringDataField, Match, "", Preferences, true)
// an int read as a bool; 0 after the first-match greeting
PV_DATA_FIELD(IsThisUsersFirstGameplaySession, IntegerDataField, General, 1, Preferences, true)
PV_DATA_FIELD(ThisMatchWinSeasonPassAmount, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(ThisMatchLoseSeasonPassAmount, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(ThisMatchWinCoinAmount, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(ThisMatchLoseCoinAmount, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(ThisMatchWinCupAmount, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(ThisMatchLoseCupAmount, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(ThisMatchWinStarAmount, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(ThisMatchLoseStarAmount, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(ThisMatchWinGemAmount, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(ThisMatchLoseGemAmount, IntegerDataField, General, 0, Preferences, true)
// extra speech times bought in the current match
PV_DATA_FIELD(PurchasedExtraTimeCount, IntegerDataField, General, 0, Preferences, true)
// 1 = won, 0 = lost
PV_DATA_FIELD(LastMatchResult, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(IsEmoteOptionActive, BooleanDataField, General, false, Preferences, true)
PV_DATA_FIELD(ShouldShowCoinPurchaseOption, BooleanDataField, General, false, Preferences, true)
PV_DATA_FIELD(MaxMatchCountNotToShowCoinPurchaseOption, IntegerDataField, General, 0, Preferences, true)

// Friendly lobby
PV_DATA_FIELD(LastFriendlyLobbyID, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(LastFriendlyLobbyOwner, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(LastFriendlyLobbyOwnerName, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(LastFriendlyMatchDeepLink, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(LastFriendlyMatchOwnerAvatar, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(LastFriendlyMatchOwnerFrame, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(LastFriendlyMatchOwnerNamePlaque, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(OpenedUsingLobbyDeepLink, StringDataField, General, "", Preferences, true)
// the inviter id from a referral link
PV_DATA_FIELD(OpenedUsingReferralDeepLink, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(FriendlyMatchEntryCost, IntegerDataField, General, -1, Preferences, true)
PV_DATA_FIELD(FriendlyMatchSharedRatio, FloatDataField, General, -1, Preferences, true)
PV_DATA_FIELD(FriendlyMatchSettingScenario, IntegerDataField, General, -1, Preferences, true)
PV_DATA_FIELD(FriendlyMatchSettingTurnTime, IntegerDataField, General, -1, Preferences, true)
PV_DATA_FIELD(FriendlyMatchSettingChallengeTime, IntegerDataField, General, -1, Preferences, true)
PV_DATA_FIELD(FriendlyMatchSettingDefenceTime, IntegerDataField, General, -1, Preferences, true)
PV_DATA_FIELD(FriendlyMatchVetoState, BooleanDataField, General, false, Preferences, true)

// Profile and stats
PV_DATA_FIELD(CupCount, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(LevelCount, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(PlayerWinsAsLiberal, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(PlayerWinsAsFascist, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(PlayerLosesAsLiberal, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(PlayerLosesAsFascist, IntegerDataField, General, 0, Preferences, true)
// rewarded videos left
PV_DATA_FIELD(AdsCount, IntegerDataField, General, 0, Preferences, true)
// 1 once the ban popup was shown
PV_DATA_FIELD(IsSeenBanPopup, IntegerDataField, General, 0, Preferences, true)

// Social
// the chat list as JSON
PV_DATA_FIELD(ChatListData, StringDataField, Social, "", Preferences, true)
PV_DATA_FIELD(SocialChatDisplayLimit, IntegerDataField, Social, -1, Preferences, true)
// player ids
PV_DATA_FIELD(Friends, ListDataField, Social, {}, Preferences, true)
// player ids
PV_DATA_FIELD(PinnedPlayer, ListDataField, Social, {}, Preferences, true)
// player ids
PV_DATA_FIELD(PinnedChatRoom, ListDataField, Social, {}, Preferences, true)

// Offers, shop and payments
PV_DATA_FIELD(StarterPackDuration, StringDataField, Feature, "", Preferences, true)
PV_DATA_FIELD(StarterPackAutomaticAppearanceCount, IntegerDataField, General, 0, Preferences, true)
PV_DATA_FIELD(StarterPackActive, BooleanDataField, General, false, Preferences, true)
PV_DATA_FIELD(OccasionalOfferActive, BooleanDataField, General, false, Preferences, true)
PV_DATA_FIELD(LastOccasionalOfferId, StringDataField, Feature, "", Preferences, true)
PV_DATA_FIELD(LastStarterPackId, StringDataField, Feature, "", Preferences, true)
PV_DATA_FIELD(LimitedOfferShopSectionTitle, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(LimitedOfferInfoMessageContent, StringDataField, General, "", Preferences, true)
PV_DATA_FIELD(HasUserEverPurchased, BooleanDataField, General, false, Preferences, true)
// 1 once a not-enough-coins message was shown, back to 0 after a coin purchase
PV_DATA_FIELD(NotEnoughCreditPopupShowed, IntegerDataField, General, 0, Preferences, true)
// the server's gateway market type; -1 until set
PV_DATA_FIELD(GooglePlayMarketType, IntegerDataField, General, -1, Preferences, true)
// one-time check value of the pending web payment
PV_DATA_FIELD(ZarinPalSecretKey, StringDataField, ZarinPal, "", Credentials, true)
PV_DATA_FIELD(ClaimedTelegramSubReward, BooleanDataField, Flags, false, Preferences, true)
PV_DATA_FIELD(ClaimedInstagramSubReward, BooleanDataField, Flags, false, Preferences, true)
PV_DATA_FIELD(ReferralActive, BooleanDataField, General, false, Preferences, true)
PV_DATA_FIELD(HasSeenProceduralTutorial, BooleanDataField, General, false, Preferences, true)

// Season pass, daily reward and engagement
PV_DATA_FIELD(LastSeenSeasonPassProgressAmount, IntegerDataField, SeasonPass, -1, Preferences, true)
PV_DATA_FIELD(SeasonPassUnclaimedRewardAmount, IntegerDataField, SeasonPass, 0, Preferences, true)
PV_DATA_FIELD(IsSeasonPassIntroPageShownOnce, BooleanDataField, Feature, false, Preferences, true)
PV_DATA_FIELD(IsSeasonPassEndNoticePageShownOnce, BooleanDataField, Feature, false, Preferences, true)
PV_DATA_FIELD(HasPlayerSeenSeasonPassTutorialForTheFirstTime, BooleanDataField, Feature, false, Preferences, true)
PV_DATA_FIELD(LastSeasonPassFinishDateTime, StringDataField, Feature, "", Preferences, true)
// Unix seconds of the last daily claim as text, or empty
PV_DATA_FIELD(DailyRewardLastClaimTime, StringDataField, Flags, "", Preferences, true)
PV_DATA_FIELD(Inbox, StringDataField, MetaData, "", Preferences, true)
PV_DATA_FIELD(InboxReadMessages, StringDataField, MetaData, "", Preferences, true)
PV_DATA_FIELD(LiveOpsShownPopupIds, StringDataField, MetaData, "", Preferences, true)
PV_DATA_FIELD(VideoTutorialLink, StringDataField, General, "", Preferences, true)

// Developer
PV_DATA_FIELD(LogSenderActive, BooleanDataField, General, false, Preferences, true)
// 1 = on
PV_DATA_FIELD(IsLiveLoggingActive, IntegerDataField, Developer, -1, Preferences, true)

// Minutes after which an offline player counts as dead. Held as text (the server sends a
// number such as 0.5); Minutes() gives 4 with a log line when the text is not a number.
struct KillTimeoutMidGame : ::Foundation::StringDataField {
    static constexpr float DefaultMinutes = 4.0f;
    KillTimeoutMidGame() : StringDataField("KillTimeoutMidGame", DataFieldCategory::General) {}
    bool SetValue(const DataValue& value) override;
    float Minutes() const;
};
inline const bool KillTimeoutMidGameRegistered_ = ::Foundation::DataFieldRegistry::Add<KillTimeoutMidGame>();

}  // namespace Foundation::DataFields
