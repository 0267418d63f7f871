/*
 * Checks the role objects of the game: which class the factory makes, whom each role may target or
 * see, how often abilities may be used, and how role data is saved and restored. Roles read the
 * match through the IRoleGameModel interface, and FakeTable implements it with plain containers
 * that the tests change directly. Most target tests share a fixture with six seated roles, so
 * expected lists are seat numbers. The last tests pin enumeration numbers, names and message
 * groups.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "match/rules/PlayerRole.h"
#include "platform/core/Debug.h"

using namespace BoardGame::Logic;

namespace {

// A table of seated players with their role objects.
class FakeTable : public IRoleGameModel {
public:
    // Makes the role through the real factory, puts it at the table and marks the player as in the
    // game. The role must be one the factory has a class for, since the pointer is used right
    // after the check. The returned reference stays good while that seat keeps its role, because
    // the map owns the object through a pointer.
    PlayerRole& Seat(int id, RoleList role) {
        auto made = CreateRole(role, *this);
        EXPECT_NE(made, nullptr) << RoleListName(role);
        made->SetOwnPlayer(id);
        // Taken before the move below, which leaves the local pointer empty.
        PlayerRole& ref = *made;
        roles[id] = std::move(made);
        inGame.push_back(id);
        return ref;
    }
    void Replace(int id, std::unique_ptr<PlayerRole> role) {
        role->SetOwnPlayer(id);
        roles[id] = std::move(role);
    }
    // Removes the player from the game but keeps the role object, so GetPlayerRole still answers
    // for someone who has left.
    void Leave(int id) { std::erase(inGame, id); }

    std::vector<int> GetInGamePlayerIds() const override { return inGame; }
    const PlayerRole* GetPlayerRole(int id) const override {
        auto it = roles.find(id);
        return it == roles.end() ? nullptr : it->second.get();
    }
    std::vector<int> GetExposedRolePlayerIds() const override { return exposed; }
    std::vector<RoleList> GetShuffledRoles() const override { return shuffled; }
    // Runs no timer; it keeps the two values so a test can compare them.
    void StartIdleTimer(float duration, float spent) override {
        idleDuration = duration;
        idleSpent = spent;
    }

    std::map<int, std::unique_ptr<PlayerRole>> roles;
    std::vector<int> inGame, exposed;
    std::vector<RoleList> shuffled;
    // The -1 shows that no idle timer was requested.
    float idleDuration = -1, idleSpent = -1;
};

// Seats 0..5: godfather, Dr Lecter, doctor, detective, die-hard, psychiatrist.
class RoleTable : public ::testing::Test {
protected:
    // Seats 0 and 1 form the hidden side and seats 2 to 5 the town, which the expected lists below
    // depend on. The shuffled roles match the seated ones in the same order.
    void SetUp() override {
        godfather = &table.Seat(0, RoleList::Godfather);
        lecter = &table.Seat(1, RoleList::DrLecter);
        doctor = &table.Seat(2, RoleList::Doctor);
        table.Seat(3, RoleList::Detective);
        dieHard = &table.Seat(4, RoleList::DieHard);
        psychiatrist = &table.Seat(5, RoleList::Psychiatrist);
        table.shuffled = {RoleList::Godfather, RoleList::DrLecter, RoleList::Doctor,
                          RoleList::Detective, RoleList::DieHard, RoleList::Psychiatrist};
    }
    FakeTable table;
    // These point into the table and own nothing. Each test gets its own fixture object, so a role
    // changed in one test does not affect another.
    PlayerRole *godfather, *lecter, *doctor, *dieHard, *psychiatrist;
};

TEST(RoleFactory, MakesTheClassOfEveryValueAndNothingForTheReservedOnes) {
    FakeTable table;
    struct Case {
        RoleList role;
        bool made;
        bool kovra;
        int nightActions;
    };
    // Rows with made set to false are values that exist in the enumeration but have no class.
    // TempKovra counts as town when made this way, since no replaced role is given, and Dr Lecter
    // is the one role here with two night actions.
    const Case cases[] = {
        {RoleList::Mayor, true, false, 0},       {RoleList::NormalKovra, true, true, 0},
        {RoleList::DieHard, true, false, 1},     {RoleList::Godfather, true, true, 0},
        {RoleList::NormalCitizen, true, false, 0}, {RoleList::Doctor, true, false, 1},
        {RoleList::DrLecter, true, true, 2},     {RoleList::Detective, true, false, 1},
        {RoleList::Professional, true, false, 1}, {RoleList::Psychiatrist, true, false, 1},
        {RoleList::Reserved10, false, false, 0}, {RoleList::Reserved11, false, false, 0},
        {RoleList::TempKovra, true, false, 0},   {RoleList::None, false, false, 0},
        {RoleList::Liberal, true, false, 0},     {RoleList::Fascist, true, true, 0},
        {RoleList::Zulmek, true, true, 0},       {RoleList::Radical, true, false, 0},
    };
    for (const Case& c : cases) {
        auto role = CreateRole(c.role, table);
        ASSERT_EQ(role != nullptr, c.made) << RoleListName(c.role);
        // A row without an object has nothing further to compare.
        if (!role) continue;
        EXPECT_EQ(role->GetRoleType(), c.role);
        EXPECT_EQ(role->IsKovraSide(), c.kovra) << RoleListName(c.role);
        EXPECT_EQ(role->GetNightActionsCount(), c.nightActions) << RoleListName(c.role);
        // The side is also held in the static traits, and the two sources have to agree.
        EXPECT_EQ(RoleTraitsOf(c.role).kovraSide, c.kovra);
    }
    // The last role is 17, so 18 is the first number past the end. Numbers outside the range give
    // a null pointer.
    EXPECT_EQ(CreateRole(18, table), nullptr);
    EXPECT_EQ(CreateRole(-1, table), nullptr);
    // Some values share a class: Liberal is made as a citizen and Zulmek as a fascist. Radical is
    // on the town side too, yet it is not a CitizenRole, so a cast to that class cannot be used to
    // test the side.
    EXPECT_NE(dynamic_cast<CitizenRole*>(CreateRole(RoleList::Liberal, table).get()), nullptr);
    EXPECT_NE(dynamic_cast<FascistRole*>(CreateRole(RoleList::Zulmek, table).get()), nullptr);
    EXPECT_EQ(dynamic_cast<CitizenRole*>(CreateRole(RoleList::Radical, table).get()), nullptr);
}

TEST(RoleFactory, CanUseAbilityFollowsTheRole) {
    FakeTable table;
    EXPECT_FALSE(CreateRole(RoleList::Mayor, table)->CanUseAbility());
    EXPECT_FALSE(CreateRole(RoleList::NormalCitizen, table)->CanUseAbility());
    EXPECT_TRUE(CreateRole(RoleList::Detective, table)->CanUseAbility());
    auto psych = CreateRole(RoleList::Psychiatrist, table);
    // The psychiatrist may act twice: one use leaves him able to act, the second ends it.
    psych->SetAbilityUseCount(1);
    EXPECT_TRUE(psych->CanUseAbility());
    psych->SetAbilityUseCount(2);
    EXPECT_FALSE(psych->CanUseAbility());
}

TEST_F(RoleTable, SidesListThePlayersStillInTheGame) {
    EXPECT_EQ(PlayerIdsOfSide(table, TeamsideRole::Kovra), (std::vector<int>{0, 1}));
    EXPECT_EQ(PlayerIdsOfSide(table, TeamsideRole::Citizen), (std::vector<int>{2, 3, 4, 5}));
    // Side values other than Kovra are answered with the town list, the two reserved ones
    // included.
    EXPECT_EQ(PlayerIdsOfSide(table, TeamsideRole::Reserved2), PlayerIdsOfSide(table, TeamsideRole::Citizen));
    EXPECT_EQ(PlayerIdsOfSide(table, TeamsideRole::Reserved3), PlayerIdsOfSide(table, TeamsideRole::Citizen));
    table.Leave(3);
    // Seat 3 has left and disappears from the list, while the doctor's own seat 2 stays in it.
    EXPECT_EQ(doctor->GetSideTargets(), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(godfather->GetKovraSideIds(), (std::vector<int>{0, 1}));
}

TEST_F(RoleTable, HiddenSideSeesItsAlliesAndTownSeesNobody) {
    const std::vector<int> all = {0, 1, 2, 3, 4, 5};
    // The viewer is left out of his own list, so with two hidden players each sees just the other.
    EXPECT_EQ(godfather->SelectRevealedPlayers(all), (std::vector<int>{1}));
    EXPECT_EQ(lecter->SelectRevealedPlayers(all), (std::vector<int>{0}));
    EXPECT_TRUE(doctor->SelectRevealedPlayers(all).empty());
}

TEST_F(RoleTable, TargetListsOfEachRole) {
    // Base: everyone else, -1 only when asked.
    EXPECT_EQ(psychiatrist->GetSelectableTargets(true), (std::vector<int>{0, 1, 2, 3, 4, -1}));
    EXPECT_EQ(psychiatrist->GetSelectableTargets(false), (std::vector<int>{0, 1, 2, 3, 4}));
    // Hidden side shoots the town.
    EXPECT_EQ(godfather->GetSelectableTargets(true), (std::vector<int>{2, 3, 4, 5}));
    // This list keeps the ally in seat 1, unlike the selectable targets above, and leaves out the
    // godfather alone.
    EXPECT_EQ(dynamic_cast<FascistRole*>(godfather)->GetAllOtherTargets(), (std::vector<int>{1, 2, 3, 4, 5}));
    // Professional: the town without himself.
    auto& pro = table.Seat(6, RoleList::Professional);
    // The professional belongs to the town as seat 6 but is missing from his own list, whereas the
    // doctor's version of the same method includes the doctor.
    EXPECT_EQ(pro.GetSideTargets(), (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(RoleTable, DoctorIsOfferedHimselfUntilHeHasHealedHimselfOnce) {
    // The -1 entry is asked for and still not returned: the doctor's list replaces the base
    // behaviour instead of adding to it.
    EXPECT_EQ(doctor->GetSelectableTargets(true), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    doctor->SetAbilityUseCount(1);
    EXPECT_EQ(doctor->GetSelectableTargets(true), (std::vector<int>{0, 1, 3, 4, 5}));
}

TEST_F(RoleTable, DrLecterHealsTheHiddenSideAndHimselfOnce) {
    EXPECT_EQ(lecter->GetSelectableTargets(false), (std::vector<int>{0, 1}));
    // One use removes the healer himself, seat 1, and nobody else; the godfather can still be
    // healed.
    lecter->SetAbilityUseCount(1);
    EXPECT_EQ(lecter->GetSelectableTargets(false), (std::vector<int>{0}));
}

TEST_F(RoleTable, DieHardShieldAndSaveData) {
    auto* hard = dynamic_cast<DieHardRole*>(dieHard);
    ASSERT_NE(hard, nullptr);
    // The limited ability of this role is its single shield, so the answer changes with the
    // shields used and not with the inquiry limit of 2.
    EXPECT_TRUE(hard->HasLimitedAbilityLeft());
    EXPECT_EQ(hard->GetShieldsLeft(), 1);
    EXPECT_EQ(hard->InquiryLimit(), 2);
    hard->IncrementShieldUsed();
    EXPECT_FALSE(hard->HasLimitedAbilityLeft());
    EXPECT_EQ(hard->GetShieldsLeft(), 0);
    hard->SetAbilityUseCount(1);

    const RoleSaveData saved = hard->SaveRoleData();
    EXPECT_EQ(saved, (RoleSaveData{RoleList::DieHard, 0, 1, 1, 1}));
    Foundation::Json j;
    saved.ToJson(j);
    RoleSaveData back;
    ASSERT_TRUE(back.FromJson(j));
    // The new object is built from the stored role type alone, so any progress it shows afterwards
    // must have come from the record.
    auto restored = CreateRole(back.roleType, table);
    Platform::LogCapture log;
    restored->RestoreRoleData(back);
    EXPECT_TRUE(log.Contains("DieHard role data restored, my limited ability number is : 1"));
    // A new die-hard has a shield left, so a false answer here proves that the used shield
    // survived the trip through JSON.
    EXPECT_FALSE(restored->HasLimitedAbilityLeft());
    EXPECT_EQ(restored->SaveRoleData(), saved);

    // Any other role ignores shieldUsed.
    auto detective = CreateRole(RoleList::Detective, table);
    // The 5 in the last place is dropped on restore and saved again as 0, while the other values
    // come back unchanged.
    detective->RestoreRoleData(RoleSaveData{RoleList::Detective, 3, 1, 2, 5});
    EXPECT_EQ(detective->SaveRoleData(), (RoleSaveData{RoleList::Detective, 3, 1, 2, 0}));
}

TEST(RoleSaveDataJson, RefusesRolesWithoutAnObjectAndMalformedRecords) {
    // The first two records use numbers that belong to the enumeration but have no role object,
    // and the third is out of range. The others have a text where a number belongs, a missing
    // field, and an array instead of an object.
    const char* bad[] = {
        R"({"roleType":13,"abilityUsed":0,"nightActionsCount":0,"limitedAbilityUsed":0})",
        R"({"roleType":10,"abilityUsed":0,"nightActionsCount":0,"limitedAbilityUsed":0})",
        R"({"roleType":99,"abilityUsed":0,"nightActionsCount":0,"limitedAbilityUsed":0})",
        R"({"roleType":5,"abilityUsed":"x","nightActionsCount":0,"limitedAbilityUsed":0})",
        R"({"roleType":5,"nightActionsCount":0,"limitedAbilityUsed":0})",
        R"([1,2])",
    };
    for (const char* text : bad) {
        RoleSaveData d;
        EXPECT_FALSE(d.FromJson(Foundation::Json::parse(text))) << text;
        // A refused record must leave the target at its defaults, with no half-read fields.
        EXPECT_EQ(d, RoleSaveData{});
    }
    RoleSaveData ok;
    EXPECT_TRUE(ok.FromJson(Foundation::Json::parse(
        R"({"roleType":5,"abilityUsed":0,"nightActionsCount":1,"limitedAbilityUsed":1})")));
    // shieldUsed is the one field that may be missing, and it then counts as 0.
    EXPECT_EQ(ok.shieldUsed, 0);
}

TEST_F(RoleTable, TempKovraTakesTheSideOfTheRoleItReplaced) {
    // The flag gives the side explicitly and the last argument is the role to go back to. The same
    // class thus serves a converted town player and a converted killer.
    auto fromTown = CreateTempKovraRole(table, false, RoleList::Detective);
    fromTown->SetOwnPlayer(3);
    EXPECT_FALSE(fromTown->IsKovraSide());
    // With a town origin he may pick anyone but himself, hidden players included; with a killer
    // origin, as below, just the town. Neither list contains -1, although it was asked for.
    EXPECT_EQ(fromTown->GetSelectableTargets(true), (std::vector<int>{0, 1, 2, 4, 5}));

    auto fromKovra = CreateTempKovraRole(table, true, RoleList::Godfather);
    fromKovra->SetOwnPlayer(0);
    EXPECT_TRUE(fromKovra->IsKovraSide());
    EXPECT_EQ(fromKovra->GetSelectableTargets(true), (std::vector<int>{2, 3, 4, 5}));

    EXPECT_EQ(fromKovra->GetRoleType(), RoleList::TempKovra);
    // Changes the type reported by the same object, so pointers to it stay good.
    fromKovra->RestorePreviousRoleType();
    EXPECT_EQ(fromKovra->GetRoleType(), RoleList::Godfather);
}

TEST_F(RoleTable, SixthSenseLeavesTheMatchListAloneAndIsRepeatable) {
    auto* gf = dynamic_cast<GodfatherRole*>(godfather);
    ASSERT_NE(gf, nullptr);
    // Exposure has to remove both the player and his role. Seat 3 leaves the first list and
    // Detective leaves the second, and the hidden side appears in neither, so three players face
    // three roles.
    table.exposed = {3};  // the detective has been exposed
    const auto first = gf->BuildSixthSenseOptions();
    EXPECT_EQ(first.first, (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(first.second,
              (std::vector<RoleList>{RoleList::Doctor, RoleList::DieHard, RoleList::Psychiatrist}));
    // Asking twice must give the same answer; removing options from the match's own list would
    // shrink the second one.
    EXPECT_EQ(gf->BuildSixthSenseOptions(), first);
    EXPECT_EQ(table.shuffled.size(), 6u);
}

TEST(MayorRoleData, AnswersBecomeDecisions) {
    // -2 means the ability is used without a target and -1 means it is not used; both store -1 as
    // the player. A number from 0 up, such as 4, is a use on that seat.
    EXPECT_EQ(MayorRole::CreateAbilityData(-2), (MayorAbilityData{true, -1}));
    EXPECT_EQ(MayorRole::CreateAbilityData(-1), (MayorAbilityData{false, -1}));
    EXPECT_EQ(MayorRole::CreateAbilityData(4), (MayorAbilityData{true, 4}));
    FakeTable table;
    MayorRole mayor(table);
    EXPECT_TRUE(mayor.CanUseAbilityOnce());
    mayor.MarkAbilityUsed();
    EXPECT_FALSE(mayor.CanUseAbilityOnce());
}

TEST(RoleIdleTimer, PromptsThatCannotBeAnsweredShowTheIdleCountdown) {
    FakeTable table;
    auto& citizen = table.Seat(0, RoleList::NormalCitizen);
    // The 4.5 seconds already spent are passed on unchanged next to the full 30, so a prompt that
    // opens late can show the right remainder.
    citizen.ChooseNightAction(4.5f, true, [] {});
    EXPECT_FLOAT_EQ(table.idleDuration, 30.0f);
    EXPECT_FLOAT_EQ(table.idleSpent, 4.5f);
    // A non-mayor's view of the mayor's decision never keeps the command open.
    int finished = 0;
    // The callback has to run during the call itself, since the counter is read right after both
    // calls. A callback that never ran would leave the command waiting.
    citizen.WaitForAbilityUse(2.0f, false, [&] { ++finished; });
    citizen.WaitForTimedAbilityUse(2.0f, 10.0f, false, [&] { ++finished; });
    EXPECT_EQ(finished, 2);
}

TEST(RoleEnumerations, NumbersNamesAndMessageKinds) {
    // Role numbers are written into saved records, so inserting a value in the middle would change
    // the meaning of existing data. These checks catch such a shift.
    EXPECT_EQ(static_cast<int>(RoleList::None), 13);
    EXPECT_EQ(static_cast<int>(RoleList::Radical), 17);
    EXPECT_EQ(static_cast<int>(MessageOpcodes::SendEmote), 37);
    EXPECT_EQ(static_cast<int>(NightActionState::ChangeChancellorCandidate), 26);
    EXPECT_EQ(RoleListName(RoleList::Zulmek), "Zulmek");
    EXPECT_EQ(MessageOpcodesName(MessageOpcodes::ActivateVoice), "ActivateVoice");
    EXPECT_EQ(NightActionStateName(NightActionState::NoPopup), "NoPopup");
    EXPECT_EQ(RoleListFromName("DrLecter"), RoleList::DrLecter);
    // 18 and 38 are each one past the last value of their enumeration, and the conversion answers
    // with an empty optional instead of an invalid value.
    EXPECT_FALSE(RoleListFromInt(18).has_value());
    EXPECT_FALSE(MessageOpcodesFromInt(38).has_value());
    EXPECT_TRUE(IsRepeatAllowedMessage(MessageOpcodes::HandshakeSelect));
    EXPECT_TRUE(IsExcludedFromDuplicateCheck(MessageOpcodes::KovraAction));
    EXPECT_FALSE(IsExcludedFromDuplicateCheck(MessageOpcodes::InitialVote));
    EXPECT_TRUE(IsHostStepMessage(MessageOpcodes::ActivateVoice));
    EXPECT_FALSE(IsHostStepMessage(MessageOpcodes::ChatMessage));
    EXPECT_TRUE(IsHostStepMessage(MessageOpcodes::ChancellorCandidate));
    EXPECT_EQ(RoleTraitsOf(RoleList::Liberal).labelField, "Role_Liberal");
    // The temporary role has no label field of its own, so code that looks up labels must expect
    // an empty text here.
    EXPECT_TRUE(RoleTraitsOf(RoleList::TempKovra).labelField.empty());
}

}  // namespace
