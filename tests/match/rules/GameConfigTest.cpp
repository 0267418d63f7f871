/*
 * Checks how match configuration is read from JSON, looked up, validated and handed to the data
 * managers. Several tests build their role sets with Parse, then pass them to a lookup, a
 * soundness check, a repository or a configurer. A scenario set is followed from its retriever
 * through the logic configurer, which consumes it and falls back to the defaults afterwards.
 * Refusals are checked by their text or through a LogCapture, which has to exist before the call
 * that logs.
 */
#include <gtest/gtest.h>

#include "foundation/ServiceLocator.h"
#include "match/engine/GameLogicDataManager.h"
#include "match/rules/GameLogicDataConfigurer.h"
#include "match/rules/GameUIDataConfigurer.h"
#include "match/rules/InGameStaticConfigs.h"
#include "match/rules/NightActionOptionConfig.h"
#include "match/rules/RoleCardsConfigs.h"
#include "match/rules/TimersConfig.h"
#include "platform/core/Debug.h"

using namespace BoardGame::Logic;
using Foundation::Json;

namespace {

// A failed read is reported with the reader's own message but does not stop the caller, which
// still gets the config back.
RolesConfig Parse(const char* text) {
    RolesConfig config;
    AssetReader reader("test");
    EXPECT_TRUE(config.Read(Json::parse(text), reader)) << reader.Error();
    return config;
}

TEST(RoleSetLookups, ExactCountFirstMatchAndOneEntryPerRole) {
    // The two entries for 6 differ in size, three roles against one, so the size check below tells
    // which of them was returned. Roles are given both by number and by name.
    const RolesConfig config = Parse(R"({"configId": 4, "cards": [
        {"playerCounts": 6, "roleCountData": [{"role": 3}, {"role": "NormalKovra"}, {"role": 4, "count": 4}]},
        {"playerCounts": 6, "roleCountData": [{"role": 5}]},
        {"playerCounts": 7, "roleCountData": []}]})");
    const PlayerCountList* six = config.GetSuitableCards(6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->roleCountData.size(), 3u);  // the first of the two entries for 6
    EXPECT_EQ(six->roleCountData[0].GetCount(), 1);  // "count" left out
    EXPECT_EQ(six->roleCountData[1].GetRole(), RoleList::NormalKovra);
    // Seats are the sum of the counts, 1 + 1 + 4, not the three entries in the list.
    EXPECT_EQ(six->SeatCount(), 6);
    EXPECT_EQ(config.GetSuitableCards(8), nullptr);
    // NormalCitizen fills four seats but is listed once, and the roles keep the order of the
    // entry.
    EXPECT_EQ(config.GetAllRoles(6),
              (std::vector<RoleList>{RoleList::Godfather, RoleList::NormalKovra, RoleList::NormalCitizen}));
    // A player count without an entry gives an empty list here, where GetSuitableCards gives null.
    EXPECT_TRUE(config.GetAllRoles(9).empty());

    // Written back, the set reads the same.
    Json j;
    config.ToJson(j);
    RolesConfig again;
    ASSERT_TRUE(again.FromJson(j));
    // The casts compare the two objects through the equality of their shared base.
    EXPECT_EQ(static_cast<const GameCardNumberConfig&>(again), static_cast<const GameCardNumberConfig&>(config));
}

TEST(RoleSetChecks, RefuseUnplayableSets) {
    struct Case {
        const char* json;
        RoleRuleSet ruleSet;
        const char* problem;  // empty: sound
    };
    // The seats of the second row still add up, 4 + 1 = 5, so the absent Zulmek is what gets it
    // refused. In the last row the sum itself is wrong: 1 + 3 = 4 seats for 6 players.
    const Case cases[] = {
        {R"({"playerCounts":5,"roleCountData":[{"role":"Liberal","count":3},{"role":"Fascist"},{"role":"Zulmek"}]})",
         RoleRuleSet::PolicyCard, ""},
        {R"({"playerCounts":5,"roleCountData":[{"role":"Liberal","count":4},{"role":"Fascist"}]})",
         RoleRuleSet::PolicyCard, "needs Zulmek"},
        {R"({"playerCounts":4,"roleCountData":[{"role":"Liberal","count":2},{"role":"Fascist"},{"role":"Zulmek"}]})",
         RoleRuleSet::PolicyCard, "fewer seats"},
        {R"({"playerCounts":6,"roleCountData":[{"role":"Doctor","count":2},{"role":"Godfather"},{"role":"NormalCitizen","count":3}]})",
         RoleRuleSet::NightAndDay, "2 seats of Doctor"},
        {R"({"playerCounts":4,"roleCountData":[{"role":"NormalCitizen","count":4}]})",
         RoleRuleSet::NightAndDay, "both sides"},
        {R"({"playerCounts":4,"roleCountData":[{"role":"Liberal","count":3},{"role":"Godfather"}]})",
         RoleRuleSet::NightAndDay, "other rule set"},
        {R"({"playerCounts":6,"roleCountData":[{"role":"Godfather"},{"role":"NormalCitizen","count":3}]})",
         RoleRuleSet::NightAndDay, "deals 4 seats"},
    };
    for (const Case& c : cases) {
        // Parse must succeed for the refused rows too: reading accepts the set, and
        // CheckRolesConfig decides whether it can be played with the given rules.
        const RolesConfig config = Parse((std::string(R"({"configId":0,"cards":[)") + c.json + "]}").c_str());
        const std::string problem = CheckRolesConfig(config, c.ruleSet);
        // A sound set needs its own comparison, because searching for an empty text succeeds in
        // any string and would let a reported problem through.
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << c.json;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.json << " -> " << problem;
        }
    }
}

// The role set is found by the name of its entry, so the unrelated entry in front of it must be
// passed over.
TEST(ServerRoleSet, ReadByTheSameLoaderAndRefusedWhenMalformed) {
    const Json matchType = Json::parse(R"({"id": 3, "json_config": [
        {"name": "Other", "config": {}},
        {"name": "Roles_Config", "config": {"configId": 9, "cards": [
            {"playerCounts": 6, "roleCountData": [{"role": 3}, {"role": 1}, {"role": 4, "count": 4}]}]}}]})");
    auto roles = ReadServerRolesConfig(matchType);
    ASSERT_TRUE(roles.has_value());
    EXPECT_EQ(roles->configId, 9);
    EXPECT_EQ(roles->GetSuitableCards(6)->SeatCount(), 6);

    // Two ways to get no set: the list has no entry of that name, or the entry is there but holds
    // no cards.
    EXPECT_FALSE(ReadServerRolesConfig(Json::parse(R"({"json_config": []})")).has_value());
    EXPECT_FALSE(ReadServerRolesConfig(Json::parse(
        R"({"json_config": [{"name": "Roles_Config", "config": {"configId": 1, "cards": []}}]})")).has_value());

    Platform::LogCapture log;
    std::string error;
    // Role 42 is refused while reading. The error names the exact element by its path, and the
    // same refusal has to reach the log even though the caller also receives the text.
    EXPECT_FALSE(ReadServerRolesConfig(Json::parse(R"({"json_config": [{"name": "Roles_Config",
        "config": {"configId": 1, "cards": [{"playerCounts": 6, "roleCountData": [{"role": 42}]}]}}]})"),
                                       &error).has_value());
    EXPECT_EQ(error, "Roles_Config: config.cards[0].roleCountData[0].role: not a role that can be dealt");
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "server role set refused"));
}

TEST(LogicConfigurer, AScenarioServesOneConfigurationThenTheDefaultsReturn) {
    // The test keeps its own reference to the retriever so that it can see whether Configure took
    // the scenario out.
    auto retriever = std::make_shared<GameScenarioRetrieverImplementation>();
    GameLogicDataConfigurer configurer;
    configurer.scenarioRetriever = retriever;
    configurer.defaultRolesConfig = {Parse(R"({"configId": 0, "cards": []})"), Parse(R"({"configId": 1, "cards": []})")};
    retriever->SetGameScenario(Parse(R"({"configId": 7, "cards": []})"));

    // With a scenario waiting, the two default sets are left out: the count is 1 and the one set
    // carries id 7.
    GameLogicDataManager first;
    configurer.Configure(first);
    auto sets = first.GetGameData<RolesConfigRepository>();
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(sets->Count(), 1u);
    ASSERT_NE(sets->GetSingleRoleConfig(), nullptr);
    EXPECT_EQ(sets->GetSingleRoleConfig()->configId, 7);
    EXPECT_FALSE(retriever->GetGameScenario().has_value());
    // The other repositories are registered as well, although the test gave the configurer no data
    // for them.
    EXPECT_NE(first.GetGameData<BoardRepository>(), nullptr);
    EXPECT_NE(first.GetGameData<AIBehaviorRepository>(), nullptr);

    // The scenario was used up by the first manager, so the same configurer now supplies the
    // defaults with ids 0 and 1, and id 7 is unknown.
    GameLogicDataManager second;
    configurer.Configure(second);
    sets = second.GetGameData<RolesConfigRepository>();
    EXPECT_EQ(sets->Count(), 2u);
    EXPECT_NE(sets->GetRoleConfig(1), nullptr);
    EXPECT_EQ(sets->GetRoleConfig(7), nullptr);
}

TEST(LogicConfigurer, FindsTheRetrieverInTheServiceLocator) {
    // The locator is shared by the whole process, so it is emptied before and after to keep
    // services from leaking between tests.
    Foundation::ServiceLocator::Clear();
    auto retriever = ScenarioRetriever_Installer::Install();
    retriever->SetGameScenario(Parse(R"({"configId": 5, "cards": []})"));
    // No retriever is assigned here, which makes the configurer look up the installed one.
    GameLogicDataConfigurer configurer;
    const auto sets = configurer.TakeRoleSets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].configId, 5);
    // The second take finds the scenario gone and no default sets configured, so nothing is left
    // to return.
    EXPECT_TRUE(configurer.TakeRoleSets().empty());
    Foundation::ServiceLocator::Clear();
}

TEST(RolesConfigRepositoryTest, ASecondSetWithTheSameIdIsRefused) {
    RolesConfigRepository repository;
    Platform::LogCapture log;
    // The sets share id 2 but differ in their number of cards, one against none, so the size check
    // at the end shows that the first one was kept.
    RolesConfig a = Parse(R"({"configId": 2, "cards": [{"playerCounts": 6, "roleCountData": []}]})");
    RolesConfig b = Parse(R"({"configId": 2, "cards": []})");
    EXPECT_FALSE(repository.SetRoleConfig({a, b}));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "configId 2 is already kept"));
    ASSERT_NE(repository.GetRoleConfig(2), nullptr);
    EXPECT_EQ(repository.GetRoleConfig(2)->cards.size(), 1u);
}

TEST(TimersConfigTest, ReadsAreScaledWritesAreNot) {
    TimersConfig config;
    EXPECT_FLOAT_EQ(config.NormalSpeak(), 35.0f);
    EXPECT_FLOAT_EQ(config.FinalVotesOnModeratorDelay(), 1.5f);
    EXPECT_FLOAT_EQ(config.WaitForMayor(), 17.0f);
    EXPECT_FLOAT_EQ(config.AnnounceChancellorCandidate(), 10.0f);
    // The scale applies when a timer is read: 35 becomes 17.5, and the 8 set below is stored as 8
    // but read as 4.
    config.SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(config.NormalSpeak(), 17.5f);
    config.SetWaitForExecutePlayer(8.0f);
    EXPECT_FLOAT_EQ(config.WaitForExecutePlayer(), 4.0f);
    // The JSON holds the stored values, 8 and 35. Writing the scaled ones would shrink the timers
    // again at each round trip.
    Json j;
    config.ToJson(j);
    EXPECT_FLOAT_EQ(j["waitForExecutePlayer"].get<float>(), 8.0f);
    EXPECT_FLOAT_EQ(j["normalSpeak"].get<float>(), 35.0f);
    float scaled = 0;
    // Lookup by key is scaled as well, 10 * 0.5 = 5, and needs the key exactly as spelled in the
    // JSON. The spelling of the method name does not match.
    EXPECT_TRUE(config.TryGet("announceChancellerCandidate", scaled));
    EXPECT_FLOAT_EQ(scaled, 5.0f);
    EXPECT_FALSE(config.TryGet("AnnounceChancellorCandidate", scaled));

    // A strict read changes nothing when a value is wrong.
    Json bad = j;
    bad["midDaySleep"] = -1;
    std::string error;
    TimersConfig other;
    EXPECT_FALSE(other.FromJson(bad, &error));
    EXPECT_EQ(error, "key \"midDaySleep\" must be a non-negative number");
    EXPECT_FLOAT_EQ(other.MidDaySleep(), 10.0f);
    ASSERT_TRUE(other.FromJson(j, &error));
    // The stored 8 reads as 4, so the scale of 0.5 came along in the JSON.
    EXPECT_FLOAT_EQ(other.WaitForExecutePlayer(), 4.0f);
}

TEST(BoardAndPartyLookups, BoundsAreInclusiveAndTheFirstMatchWins) {
    BoardRepository boards;
    AssetReader reader("boards");
    ASSERT_TRUE(boards.Read(Json::parse(R"({"boardConfigs": [
        {"minPlayerCountCanPlayWithBoard": 5, "maxPlayerCountCanPlayWithBoard": 6, "boardPartyType": "Fascist",
         "startZulmekZone": 3, "boardActions": [{"actionType": ["NoAction"]}]},
        {"minPlayerCountCanPlayWithBoard": 5, "maxPlayerCountCanPlayWithBoard": 8, "boardPartyType": 0,
         "startZulmekZone": 3, "boardActions": [{"actionType": [3, "VetoPolicy"]}, {"actionType": []}]}]})"),
                            reader))
        << reader.Error();
    // Six players fit both boards, 5 to 6 and 5 to 8, and the earlier one wins. Seven fit the
    // second alone, and nine fit neither.
    EXPECT_EQ(boards.GetMatchingBoardConfigs(PartyType::Fascist, 6), &boards.boardConfigs[0]);
    EXPECT_EQ(boards.GetMatchingBoardConfigs(PartyType::Fascist, 7), &boards.boardConfigs[1]);
    EXPECT_EQ(boards.GetMatchingBoardConfigs(PartyType::Fascist, 9), nullptr);
    EXPECT_EQ(boards.GetMatchingBoardConfigs(PartyType::Liberal, 6), nullptr);
    // Actions may be written as numbers or names, even mixed within one list.
    EXPECT_EQ(boards.boardConfigs[1].boardActions[0].actionType,
              (std::vector<BoardActionType>{BoardActionType::ExecuteAPlayer, BoardActionType::VetoPolicy}));

    PartyGroupRepository groups;
    // With no groups loaded, the lookups answer with an empty list and false instead of failing.
    EXPECT_TRUE(groups.GetMatchingPartyGroupsConfigs(7).empty());
    EXPECT_FALSE(groups.DoesZulmekKnowsOtherFascists(7));
}

TEST(ScreenAssets, LookupsAndDefaults) {
    InGameStaticConfigs art;
    art.fascistFrame = "frame";
    art.drLecterHat = "hat";
    art.zulmekFrame = "leader";
    // Fascist and Zulmek take their frames and DrLecter takes his hat, so one lookup reads
    // different fields depending on the role.
    EXPECT_EQ(art.GetKovraHat(RoleList::Fascist), "frame");
    EXPECT_EQ(art.GetKovraHat(RoleList::DrLecter), "hat");
    EXPECT_EQ(art.GetKovraHat(RoleList::Zulmek), "leader");
    EXPECT_EQ(art.GetSelectorSprite(SelectorType::Heal), "Heal");
    EXPECT_EQ(art.GetSelectorSprite(SelectorType::None), "");
    EXPECT_EQ(art.GetBloodSpine(SeatSide::Up), "Blood_Up");
    EXPECT_EQ(art.GetBloodSpine(SeatSide::None), "");
    EXPECT_EQ(art.voteSpine, "ra'ay");
    EXPECT_EQ(art.challengeSpine, "Challange");

    RoleCardsConfigs cards;
    cards.configs.push_back({"back", {{RoleList::Doctor, "doc", ""}, {RoleList::Mayor, "mayor", ""}}});
    // The second argument picks the card set and the result is the position inside it. A role not
    // in the set and a set index past the end both give -1.
    EXPECT_EQ(cards.GetRoleIndex(RoleList::Mayor, 0), 1);
    EXPECT_EQ(cards.GetRoleIndex(RoleList::Godfather, 0), -1);
    EXPECT_EQ(cards.GetRoleIndex(RoleList::Mayor, 3), -1);

    TextButtonModel button;
    button.soundType = SoundType::OpenPopup;
    EXPECT_EQ(button.GetSoundType(), ButtonSoundType::Back);
    button.soundType = SoundType::Other;
    Platform::LogCapture log;
    // A sound type without a counterpart gives no value and logs exactly one error.
    EXPECT_FALSE(button.GetSoundType().has_value());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);

    LastMoveConfig moves;
    EXPECT_EQ(moves.GetLastMoveDetail(2), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "no card configured for last move 2"));
}

// A stand-in for the game-UI data manager: what SetConfigs receives.
struct RecordingUiManager {
    int calls = 0;
    std::shared_ptr<TimersConfig> timers;
    // The trailing pack accepts whatever further arguments the configurer passes after the timers,
    // so this type need not name their types.
    template <typename... A>
    void SetConfigs(const std::shared_ptr<LastMoveConfig>&, const std::shared_ptr<RoleCardsConfigs>&,
                    const std::shared_ptr<InGameStaticConfigs>&, const std::shared_ptr<NightActionOptionConfig>&,
                    const std::shared_ptr<ModeratorTextConfig>&, const std::shared_ptr<TimersConfig>& t, A&&...) {
        ++calls;
        timers = t;
    }
};

TEST(UiConfigurer, RegistersAsTheConfigurerOfItsManager) {
    auto configurer = std::make_shared<GameUIDataConfigurer>();
    Foundation::ConfigurationManager manager;
    configurer->RegisterFor<RecordingUiManager>(manager);
    RecordingUiManager ui;
    ASSERT_TRUE(manager.Configure(ui));
    EXPECT_EQ(ui.calls, 1);
    // Comparing the pointers proves that the manager shares the configurer's timers object and did
    // not get a copy.
    EXPECT_EQ(ui.timers, configurer->timersConfig);
}

}  // namespace
