/*
 * Holds the shipped rule assets to the values the match rules need, and checks what loading
 * reports when an asset is spoiled. The shipped tests read one shared RulesAssets, while the
 * BrokenAsset tests edit a copied folder, call RulesAssets::Load on it and compare the error text.
 * The last tests pass the loaded configs through ConfigurationManager and read single configurable
 * values, whose seeded kinds draw from the shared random generator and so need a seed before each
 * comparison.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>

#include "foundation/ServiceLocator.h"
#include "match/rules/AIBehaviorRepository.h"
#include "match/rules/RulesAssets.h"
#include "tests/ShippedAssets.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"

using namespace BoardGame::Logic;
using Foundation::Json;

namespace {

// BrokenAsset copies from this folder; the tests here change only the copies.
const std::string kAssets = TestSupport::ShippedAssetsFolder().string();

const RulesAssets& Shipped() { return TestSupport::ShippedAssets(); }

// Adds up the counts of all entries whose role passes the predicate, so a role listed in two
// entries, say with counts 2 and 1, gives 3.
int Seats(const PlayerCountList& entry, std::function<bool(RoleList)> which) {
    int n = 0;
    for (const auto& r : entry.roleCountData)
        if (which(r.role)) n += r.count;
    return n;
}

TEST(ShippedRoleSets, EveryTableSizeOfBothRuleSetsIsPlayable) {
    const RulesAssets& assets = Shipped();
    struct RuleSetCase {
        RoleRuleSet ruleSet;
        std::vector<int> counts;
    };
    // The supported counts are compared as a whole ordered list, so a table size added to or
    // dropped from the assets fails until this table follows.
    const RuleSetCase cases[] = {{RoleRuleSet::NightAndDay, {6, 7, 8, 9, 10, 11, 12}},
                                 {RoleRuleSet::PolicyCard, {5, 6, 7, 8, 9, 10}}};
    for (const auto& c : cases) {
        const GameConfig& game = assets.ForRuleSet(c.ruleSet);
        EXPECT_EQ(game.ruleSet, c.ruleSet);
        EXPECT_EQ(game.SupportedPlayerCounts(), c.counts);
        for (int count : c.counts) {
            SCOPED_TRACE(std::string(RoleRuleSetName(c.ruleSet)) + " " + std::to_string(count));
            const PlayerCountList* entry = game.GetSuitableRoles(count);
            // A fatal assertion, because entry is dereferenced from the next line on.
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->SeatCount(), count);
            const int kovra = Seats(*entry, [](RoleList r) { return RoleTraitsOf(r).kovraSide; });
            EXPECT_GT(kovra, 0);
            // The kovra side must be a strict minority: at 6 seats, 2 against 4 passes and 3
            // against 3 does not.
            EXPECT_LT(kovra, count - kovra);
            for (const auto& r : entry->roleCountData) {
                const RoleTraits& t = RoleTraitsOf(r.role);
                EXPECT_EQ(t.ruleSet, c.ruleSet);
                EXPECT_TRUE(t.dealt);
                // A limit of 0 means that no limit is checked. The sum over the role is compared
                // rather than r.count, so a role split over two entries still has to respect its
                // limit.
                if (t.maxPerTable > 0) {
                    EXPECT_LE(Seats(*entry, [&](RoleList x) { return x == r.role; }), t.maxPerTable);
                }
            }
            EXPECT_EQ(CheckRoleSet(*entry, c.ruleSet), "");
            // Night-and-day tables stop here; parties and boards are checked for the policy-card
            // set alone.
            if (c.ruleSet != RoleRuleSet::PolicyCard) continue;

            // The party group matches the role set, and there is a board for each party.
            EXPECT_EQ(Seats(*entry, [](RoleList r) { return r == RoleList::Zulmek; }), 1);
            const auto parties = assets.logic->partyGroupRepository->GetMatchingPartyGroupsConfigs(count);
            ASSERT_EQ(parties.size(), 2u);
            for (const auto& p : parties) {
                // Zulmek counts with the fascists and Radical with the liberals, so a party's
                // player count has to include them and not just the role that shares the party's
                // name.
                const int expected = p.partyType == PartyType::Fascist
                    ? Seats(*entry, [](RoleList r) { return r == RoleList::Fascist || r == RoleList::Zulmek; })
                    : Seats(*entry, [](RoleList r) { return r == RoleList::Liberal || r == RoleList::Radical; });
                EXPECT_EQ(p.partyPlayerCount, expected);
                EXPECT_NE(assets.logic->boardRepository->GetMatchingBoardConfigs(p.partyType, count), nullptr);
            }
            // The answer flips between 6 and 7 players: true for 5 and 6, false for 7 to 10.
            EXPECT_EQ(assets.logic->partyGroupRepository->DoesZulmekKnowsOtherFascists(count), count <= 6);
        }
    }
}

TEST(ShippedRoleSets, FascistBoardPowersGrowWithTheTable) {
    const auto& boards = *Shipped().logic->boardRepository;
    // Lower than any count of powers, so the smallest table always passes the first comparison.
    int previous = -1;
    for (int count = 5; count <= 10; ++count) {
        const BoardConfig* board = boards.GetMatchingBoardConfigs(PartyType::Fascist, count);
        ASSERT_NE(board, nullptr);
        // Fatal, since the veto check below indexes slot 4 directly.
        ASSERT_EQ(board->boardActions.size(), 6u);
        EXPECT_EQ(board->startZulmekZone, 3);
        int powers = 0;
        // A slot can hold several actions and each one except NoAction counts, so a slot with
        // another power beside VetoPolicy adds 2.
        for (const auto& slot : board->boardActions)
            for (auto a : slot.actionType) powers += a != BoardActionType::NoAction;
        // Equality is allowed because neighbouring table sizes may have the same number of powers;
        // only a drop is an error.
        EXPECT_GE(powers, previous) << count;
        previous = powers;
        // Veto comes with the fifth fascist policy at every size.
        const auto& fifth = board->boardActions[4].actionType;
        EXPECT_NE(std::find(fifth.begin(), fifth.end(), BoardActionType::VetoPolicy), fifth.end());
    }
}

TEST(ShippedAssets, GameDataValues) {
    const RulesAssets& a = Shipped();
    EXPECT_EQ(a.logic->gameChaosConfig->maxChaosCapacity, 3);
    EXPECT_EQ(a.logic->deckConfig->deckTypeConfig.minimumDeckSizeToShuffle, 2);
    EXPECT_EQ(a.logic->nextPresidentConfig->validatorsConfig.size(), 3u);
    EXPECT_EQ(a.logic->voiceChatTimeConfig->maxVoiceTimeCount, 2);
    EXPECT_EQ(a.logic->chatActivationValidators->validators.size(), 3u);
    const AIBehaviorConfig* bot = a.logic->aiBehaviorRepository->GetConfigById(0);
    ASSERT_NE(bot, nullptr);
    // The shipped bots draw their votes, veto answers and candidate changes from the match's
    // seeded generator, and their nominee among the seats offered.
    ASSERT_TRUE(bot->electionVote.chance.has_value());
    // The bounds are strict: at 0 or 1 the bot would give the same vote every time and the seed
    // would no longer matter.
    EXPECT_GT(*bot->electionVote.chance, 0.0);
    EXPECT_LT(*bot->electionVote.chance, 1.0);
    // Presence is asserted first because the next line dereferences all three.
    ASSERT_TRUE(bot->vetoRequest && bot->vetoConfirm && bot->candidateChange);
    EXPECT_TRUE(bot->vetoRequest->chance && bot->vetoConfirm->chance && bot->candidateChange->chance);
    EXPECT_TRUE(bot->nominatedChancellor.pickOffered);
    // An id that is not in the repository gives null and does not fall back to behaviour 0.
    EXPECT_EQ(a.logic->aiBehaviorRepository->GetConfigById(1), nullptr);
    ASSERT_EQ(a.logic->lawCardConfig->data.size(), 1u);
    // Compares addresses, not values: both rule sets have to share one TimersConfig object.
    EXPECT_EQ(a.policyCard.timersConfig.get(), a.nightAndDay.timersConfig.get());
    EXPECT_FLOAT_EQ(a.policyCard.timersConfig->NormalSpeak(), 35.0f);
}

TEST(ShippedAssets, TimersAssetHoldsTheDefaults) {
    // The defaults in code are the reference for the asset, so a timer changed in one place has to
    // be changed in the other.
    const TimersConfig fresh;
    Json expected;
    fresh.ToJson(expected);
    // Both sides of the comparison below pass through ToJson, so a field dropped from it would
    // vanish from both unnoticed. The fixed size catches that.
    EXPECT_EQ(expected.size(), 54u);
    Json shipped;
    Shipped().ui->timersConfig->ToJson(shipped);
    EXPECT_EQ(shipped, expected);
    // These spellings are part of the asset format. Correcting one in code alone would stop the
    // shipped asset from loading, so they are pinned here.
    EXPECT_TRUE(expected.contains("announceChancellerCandidate"));
    EXPECT_TRUE(expected.contains("annunceInspectedPlayerCard"));
    EXPECT_TRUE(expected.contains("announceExecuteedPlayer"));
    EXPECT_TRUE(expected.contains("enactPolicyCard"));
}

// Copies the shipped folder, lets the case spoil one file, and loads it.
class BrokenAsset : public ::testing::Test {
public:
    // Removes what an earlier run left and copies everything again, so a test can also call it
    // midway to return to unspoiled assets.
    void SetUp() override {
        // One folder per test: ctest runs the cases side by side.
        dir = std::filesystem::path(PARDAVEL_BINARY_DIR) /
              (std::string("rules-assets-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The iterator does not descend into subfolders and copy_file does not copy directories,
        // so the asset folder has to stay flat.
        for (const auto& f : std::filesystem::directory_iterator(kAssets))
            std::filesystem::copy_file(f.path(), dir / f.path().filename());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    Json Read(const std::string& file) {
        std::ifstream in(dir / file);
        return Json::parse(in);
    }
    // Opening the stream truncates the old content, and the temporary closes at the end of the
    // statement, so the text is written out before Load reads it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }
    // Serialises and passes on to the string overload; text that is not valid JSON has to use that
    // one directly.
    void Write(const std::string& file, const Json& j) { Write(file, j.dump()); }

    std::filesystem::path dir;
};

TEST_F(BrokenAsset, GivesOneStartUpErrorNamingTheFileAndKey) {
    // One fault and the start of the error it must give: the file name, the path to the key with
    // array indexes counted from 0, then the reason.
    struct Case {
        const char* name;
        std::function<void(BrokenAsset&)> spoil;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"missing key",
         [](BrokenAsset& t) { t.Write("GameChaosConfig.json", Json::object()); },
         "GameChaosConfig.json: maxChaosCapacity: missing key"},
        {"wrong type",
         [](BrokenAsset& t) {
             Json j = t.Read("BoardRepository.json");
             // The text replaces a whole array, and the path in the error stops at the array
             // instead of naming a slot inside it.
             j["boardConfigs"][1]["boardActions"] = "six slots";
             t.Write("BoardRepository.json", j);
         },
         "BoardRepository.json: boardConfigs[1].boardActions: wrong type"},
        {"misspelling corrected",
         [](BrokenAsset& t) {
             Json j = t.Read("TimersConfig.json");
             // Moves the value to the corrected spelling, so the key the loader asks for is gone.
             // The error reports that missing key and not the extra one, and here the path is
             // (root) with the key quoted in the reason.
             j["announceChancellorCandidate"] = j["announceChancellerCandidate"];
             j.erase("announceChancellerCandidate");
             t.Write("TimersConfig.json", j);
         },
         "TimersConfig.json: (root): missing key \"announceChancellerCandidate\""},
        {"role count of wrong type",
         [](BrokenAsset& t) {
             Json j = t.Read("RolesConfig.json");
             // The fault lies several levels down, so the expected path shows that the index of
             // each enclosing array is carried along.
             j["defaultRolesConfig"][0]["cards"][2]["roleCountData"][0]["count"] = "two";
             t.Write("RolesConfig.json", j);
         },
         "RolesConfig.json: defaultRolesConfig[0].cards[2].roleCountData[0].count: wrong type"},
        {"unknown role",
         [](BrokenAsset& t) {
             Json j = t.Read("RolesConfig.json");
             // The value is still an integer, so it passes as a type and is refused for the role
             // it selects.
             j["defaultRolesConfig"][1]["cards"][0]["roleCountData"][0]["role"] = 13;
             t.Write("RolesConfig.json", j);
         },
         "RolesConfig.json: defaultRolesConfig[1].cards[0].roleCountData[0].role: not a role that can be dealt"},
        {"unbalanced role set",
         [](BrokenAsset& t) {
             Json j = t.Read("RolesConfig.json");
             // One seat too many in the six-player set makes it deal 7. Each count is valid alone,
             // so the error names the player count and the config instead of an array index.
             j["defaultRolesConfig"][0]["cards"][0]["roleCountData"][1]["count"] = 2;
             t.Write("RolesConfig.json", j);
         },
         "RolesConfig.json: defaultRolesConfig (configId 0): player count 6: deals 7 seats"},
        {"party group off the role set",
         [](BrokenAsset& t) {
             Json j = t.Read("PartyGroupRepository.json");
             // Entry 2 serves 7 players. Its count is well formed and is wrong only when held
             // against the roles in RolesConfig.json, so this case needs both assets to be
             // compared.
             j["groupRepositories"][2]["partyConfigs"][0]["partyPlayerCount"] = 2;
             t.Write("PartyGroupRepository.json", j);
         },
         "PartyGroupRepository.json: groupRepositories: player count 7 does not match its role set"},
        {"malformed text",
         [](BrokenAsset& t) { t.Write("DeckConfig.json", std::string("{\"deckTypeConfig\": ")); },
         "DeckConfig.json: (root): malformed JSON"},
        {"missing file",
         [](BrokenAsset& t) { std::filesystem::remove(t.dir / "NextPresidentConfig.json"); },
         "NextPresidentConfig.json: (root): cannot open"},
        {"no bot behaviour 0",
         [](BrokenAsset& t) {
             Json j = t.Read("AIBehaviorRepository.json");
             // Renumbering the first entry leaves the repository filled but without id 0. The
             // complaint is about the absent 0, not about the 3.
             j["_behaviorConfig"][0]["configId"] = 3;
             t.Write("AIBehaviorRepository.json", j);
         },
         "AIBehaviorRepository.json: _behaviorConfig: no behaviour with configId 0"},
        {"policy cards out of order",
         [](BrokenAsset& t) {
             Json j = t.Read("PolicyCardUiConfig.json");
             // Both entries stay valid after the swap, so position is the only fault, and the
             // first displaced entry is the one named.
             std::swap(j["uiCardConfig"][0], j["uiCardConfig"][1]);
             t.Write("PolicyCardUiConfig.json", j);
         },
         "PolicyCardUiConfig.json: uiCardConfig[0].type: out of order"},
        {"party without a name",
         [](BrokenAsset& t) {
             Json j = t.Read("PartyUIGroupConfig.json");
             // Erases the key from the second party only, which the index 1 in the expected path
             // must reflect.
             j["partyUIData"][1].erase("name");
             t.Write("PartyUIGroupConfig.json", j);
         },
         "PartyUIGroupConfig.json: partyUIData[1].name: missing key"},
        {"election card of no type",
         [](BrokenAsset& t) {
             Json j = t.Read("ElectionCardUiConfig.json");
             j["data"][0]["ElectionCardType"] = 2;
             t.Write("ElectionCardUiConfig.json", j);
         },
         "ElectionCardUiConfig.json: data[0].ElectionCardType: not 0 or 1"},
        {"mocked cost at index 0",
         [](BrokenAsset& t) {
             Json j = t.Read("MockedMatchItems.json");
             j["items"][0]["costs"][1]["index"] = 0;
             t.Write("MockedMatchItems.json", j);
         },
         "MockedMatchItems.json: items[0].costs[1].index: purchases count from 1"},
        {"mocked cost without a currency name",
         [](BrokenAsset& t) {
             Json j = t.Read("MockedMatchItems.json");
             j["items"][0]["costs"][0]["currency"].erase("name");
             t.Write("MockedMatchItems.json", j);
         },
         "MockedMatchItems.json: items[0].costs[0].currency.name: missing key"},
        {"negative wallet",
         [](BrokenAsset& t) {
             Json j = t.Read("MockedWallet.json");
             j["currencies"][1]["amount"] = -5;
             t.Write("MockedWallet.json", j);
         },
         "MockedWallet.json: currencies[1].amount: must not be negative"},
        {"report reason of no code",
         [](BrokenAsset& t) {
             Json j = t.Read("DefaultReportReasons.json");
             j["reasons"][2]["code"] = 9;
             t.Write("DefaultReportReasons.json", j);
         },
         "DefaultReportReasons.json: reasons[2].code: not a report code"},
        {"emote of neither kind",
         [](BrokenAsset& t) {
             Json j = t.Read("EmotePresentationConfigRepository.json");
             // The expected text ends at "neither" because only the beginning of the error is
             // compared; the rest of the sentence may change freely.
             j["emotePresentationConfigs"][1]["kind"] = "video";
             t.Write("EmotePresentationConfigRepository.json", j);
         },
         "EmotePresentationConfigRepository.json: emotePresentationConfigs[1].kind: neither"},
        {"emote staying a negative time",
         [](BrokenAsset& t) {
             Json j = t.Read("EmotePresentationConfigRepository.json");
             // The path stops at the emote: the message says that a duration is negative but not
             // which field holds it.
             j["emotePresentationConfigs"][0]["remainOnPlayerDurationInSeconds"] = -1;
             t.Write("EmotePresentationConfigRepository.json", j);
         },
         "EmotePresentationConfigRepository.json: emotePresentationConfigs[0]: a duration must not be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once for the test. Calling it for each case gives
        // a fresh copy; otherwise the faults would pile up and an earlier one could be reported
        // instead.
        SetUp();
        c.spoil(*this);
        // Lives for one pass of the loop, so a message logged by an earlier case cannot satisfy
        // the check below.
        Platform::LogCapture log;
        std::string error;
        EXPECT_FALSE(RulesAssets::Load(dir.string(), &error).has_value());
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that the error begins with the expected text.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, c.expected));
    }
}

TEST_F(BrokenAsset, ScreenAssetsAreOptionalButCheckedWhenPresent) {
    std::string error;
    // The untouched copy has to load first, or the failures further down would prove nothing about
    // the edits.
    ASSERT_TRUE(RulesAssets::Load(dir.string(), &error).has_value()) << error;
    // Without its own file a rule set takes the shared moderator texts; with one, only its own.
    std::filesystem::remove(dir / "ModeratorTextConfig.NightAndDay.json");
    Write("ModeratorTextConfig.json", Json{{"gameStart", "بازی شروع شد"}});
    Write("ModeratorTextConfig.PolicyCard.json", Json{{"waitForInitialVote", "رای بدهید"}});
    auto loaded = RulesAssets::Load(dir.string(), &error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_EQ(loaded->nightAndDay.moderatorTextConfig->gameStart, "بازی شروع شد");
    EXPECT_EQ(loaded->nightAndDay.moderatorTextConfig->empty, "");
    EXPECT_EQ(loaded->policyCard.moderatorTextConfig->gameStart, "") << "its own file replaces the shared one";
    EXPECT_EQ(loaded->policyCard.moderatorTextConfig->waitForInitialVote, "رای بدهید");
    // A text set in the policy-card file must not reach the other rule set, which reads the shared
    // file and finds no such key there.
    EXPECT_EQ(loaded->nightAndDay.moderatorTextConfig->waitForInitialVote, "");
    // The shared file is still valid here, so the error has to name the file of the rule set and
    // not the shared one.
    Write("ModeratorTextConfig.PolicyCard.json", Json{{"gameStart", 5}});
    EXPECT_FALSE(RulesAssets::Load(dir.string(), &error).has_value());
    EXPECT_EQ(error, "ModeratorTextConfig.PolicyCard.json: gameStart: wrong type");
    // An empty object is a valid set of texts. It removes the previous fault and leaves the shared
    // file as the only bad one.
    Write("ModeratorTextConfig.PolicyCard.json", Json::object());
    Write("ModeratorTextConfig.json", Json{{"gameStart", 5}});
    EXPECT_FALSE(RulesAssets::Load(dir.string(), &error).has_value());
    EXPECT_EQ(error, "ModeratorTextConfig.json: gameStart: wrong type");
    // Without the visuals and the offline economy the match still loads, with none of them.
    std::filesystem::remove(dir / "ModeratorTextConfig.json");
    for (const char* file : {"PolicyCardUiConfig.json", "PartyUIGroupConfig.json", "ElectionCardUiConfig.json",
                             "MockedMatchItems.json", "MockedWallet.json"})
        std::filesystem::remove(dir / file);
    loaded = RulesAssets::Load(dir.string(), &error);
    ASSERT_TRUE(loaded.has_value()) << error;
    // Without its file the visual config is still an object behind a non-null pointer, only an
    // empty one, while the mocked items and wallet are empty collections.
    EXPECT_EQ(*loaded->ui->partyUiConfig, Json::object());
    EXPECT_TRUE(loaded->mockedMatchItems.empty());
    EXPECT_TRUE(loaded->mockedWallet.empty());
}

TEST(ShippedAssets, EveryMatchEmoteHasAPresentationFoundInAnyCase) {
    const auto& emotes = Shipped().policyCard.emotePresentationConfigRepository;
    ASSERT_NE(emotes, nullptr);
    for (const char* name : {"bomb", "egg", "heart", "pepper", "soda", "tomato", "kiss", "pizza", "boxing"})
        EXPECT_NE(emotes->FindEmotePresentationConfig(name), nullptr) << name;
    auto bomb = emotes->FindEmotePresentationConfig("BOMB");
    ASSERT_NE(bomb, nullptr);
    // The lookup returns a pointer to a base type, so the cast shows that the asset's kind chose
    // the Spine class for this emote.
    EXPECT_NE(dynamic_cast<const BoardGame::Logic::SpineEmotePresentationConfig*>(bomb.get()), nullptr);
    EXPECT_EQ(emotes->FindEmotePresentationConfig("ghost"), nullptr);
}

}  // namespace

namespace {

TEST(ShippedAssets, ConfigureTheLogicDataManagerThroughTheConfigurationManager) {
    // The locator is static and shared by the whole test program, so it is cleared to keep
    // registrations from earlier tests out of this one.
    Foundation::ServiceLocator::Clear();
    Foundation::ConfigurationManager manager;
    // Has to come before Configure, which can give logicData only what the manager already holds.
    Shipped().RegisterSelf(manager);
    GameLogicDataManager logicData;
    ASSERT_TRUE(manager.Configure(logicData));
    auto sets = logicData.GetGameData<RolesConfigRepository>();
    ASSERT_NE(sets, nullptr);
    ASSERT_NE(sets->GetRoleConfig(Shipped().policyCard.roleConfigId), nullptr);
    EXPECT_NE(sets->GetRoleConfig(Shipped().nightAndDay.roleConfigId)->GetSuitableCards(8), nullptr);
    // Compares pointers, so the data manager must hand out the loaded config itself and not a
    // copy.
    EXPECT_EQ(logicData.GetGameData<GameChaosConfig>(), Shipped().logic->gameChaosConfig);
    EXPECT_NE(logicData.GetGameData<LawCardConfig>(), nullptr);
}

}  // namespace

TEST(ShippedAssets, SeededVariablesDrawFromTheMatchGeneratorAndAreCheckedWhenRead)
{
    using Foundation::Json;
    struct Case {
        const char* value;
        bool reads;
    };
    // Accepted are a variable whose chance lies within range, a wrapped constant and a bare
    // literal. Refused are a chance above 1, a missing chance, an unknown type and a variable that
    // is not an object.
    const Case cases[] = {
        {R"({"variable": {"type": "SeededChanceVariable", "chance": 0.25}})", true},
        {R"({"constant": true})", true},
        {R"(true)", true},
        {R"({"variable": {"type": "SeededChanceVariable", "chance": 1.5}})", false},
        {R"({"variable": {"type": "SeededChanceVariable"}})", false},
        {R"({"variable": {"type": "NoSuchVariable", "chance": 0.5}})", false},
        {R"({"variable": 3})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Json object = Json::object();
        // ReadConfigurable looks a value up by its key, so each text is first placed under "v" in
        // an object.
        object["v"] = Json::parse(c.value);
        AssetReader reader("test");
        ConfigurableBool value;
        EXPECT_EQ(ReadConfigurable(object, "", "v", value, reader), c.reads);
    }
    // A seeded variable replays the same draws for the same seed, and is not a constant.
    ConfigurableBool vote;
    vote.chance = 0.5;
    // Reseeding at the start of each run is what makes two runs comparable; without it the second
    // would continue the sequence where the first stopped.
    auto draws = [&](uint64_t seed) {
        Platform::Random::Shared().Seed(seed);
        std::vector<bool> out;
        for (int i = 0; i < 64; ++i) out.push_back(vote.Value());
        return out;
    };
    const auto first = draws(9);
    EXPECT_EQ(draws(9), first);
    // At a chance of 0.5, 64 equal draws are next to impossible, and the fixed seed gives the same
    // outcome on each run, so this does not fail at random.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);

    // The integer kind picks among the seats on offer, -1 with none; a boolean kind does not
    // read as an integer nor the other way round.
    const Case ints[] = {
        {R"({"variable": {"type": "SeededSeatPickVariable"}})", true},
        {R"({"constant": -1})", true},
        {R"({"variable": {"type": "SeededChanceVariable", "chance": 0.5}})", false},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.value);
        Json object = Json::object();
        object["v"] = Json::parse(c.value);
        AssetReader reader("test");
        ConfigurableInt value;
        EXPECT_EQ(ReadConfigurable(object, "", "v", value, reader), c.reads);
    }
    {
        Json object = Json::object();
        object["v"] = Json::parse(R"({"variable": {"type": "SeededSeatPickVariable"}})");
        AssetReader reader("test");
        ConfigurableBool value;
        EXPECT_FALSE(ReadConfigurable(object, "", "v", value, reader));
    }
    ConfigurableInt seat;
    seat.pickOffered = true;
    // The ids leave gaps, so a pick that returned a position (0, 1 or 2) instead of a seat id
    // would soon give a value that is not on offer.
    const std::vector<int> offered = {2, 5, 6};
    auto picks = [&](uint64_t seed) {
        Platform::Random::Shared().Seed(seed);
        std::vector<int> out;
        for (int i = 0; i < 48; ++i) out.push_back(seat.Value(offered));
        return out;
    };
    const auto picked = picks(4);
    EXPECT_EQ(picks(4), picked);
    // 48 picks among three seats have to reach each one, which rules out a pick that favours the
    // first or never takes the last.
    for (int id : offered) EXPECT_NE(std::count(picked.begin(), picked.end(), id), 0) << id;
    EXPECT_TRUE(std::all_of(picked.begin(), picked.end(), [&](int id) {
        return std::find(offered.begin(), offered.end(), id) != offered.end();
    }));
    EXPECT_EQ(seat.Value({}), -1);
}
