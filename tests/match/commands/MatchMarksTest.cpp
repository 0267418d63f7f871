// The stored marks of one match (reported seats, their reasons, local mutes): written through their data
// fields and emptied by the set-up of either rule set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "match/commands/nightday/NightDayCommands.h"
#include "match/commands/nightday/NightDayMatch.h"
#include "match/commands/policy/MatchSetupCommands.h"
#include "match/commands/policy/PolicyCardMatch.h"
#include "match/engine/GameModel.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"
#include "tests/foundation/TempFolder.h"

namespace {

using namespace BoardGame;
using Foundation::DataFields::MutePlayerLocally;
using Foundation::DataFields::ReportedPlayersReasons;
using Foundation::DataFields::ReportedPlayersRole;

// Seats are numbered from 0 and userId equals the seat index, so a position in the reported-seats
// text can be read as a user id.
std::vector<Logic::PlayerData> Seats(int count)
{
    std::vector<Logic::PlayerData> seats;
    for (int i = 0; i < count; ++i) {
        Logic::PlayerData p;
        p.userId = i;
        p.uuid = "uuid-" + std::to_string(i);
        seats.push_back(p);
    }
    return seats;
}

// A data manager on stores of its own, registered as the process's.
class MatchMarksTest : public ::testing::Test {
protected:
    // Builds from the bottom up: the files' folder exists first, then the two stores, then the
    // manager that receives raw pointers to them. Registration comes last, so the service locator
    // hands out a manager that is complete.
    void SetUp() override
    {
        Platform::Debug::SetStderrSink(false);
        prefs = std::make_unique<Platform::PreferenceStore>(folder / "prefs.json");
        creds = std::make_unique<Platform::PreferenceStore>(folder / "credentials.json", true);
        data = std::make_shared<Foundation::DataManager>(Foundation::DataStores{prefs.get(), creds.get()});
        Foundation::ServiceLocator::Register(data);
    }
    // Unregisters the manager while the stores still exist, because it holds plain pointers to
    // them. It also keeps the next test from finding this one's manager.
    void TearDown() override
    {
        Foundation::ServiceLocator::UnRegister<Foundation::DataManager>();
        Platform::Debug::SetStderrSink(true);
    }

    // Declared before the stores, so it is destroyed after them. The stores in turn are declared
    // before the manager that points to them.
    FoundationTest::TempFolder folder;
    std::unique_ptr<Platform::PreferenceStore> prefs;
    std::unique_ptr<Platform::PreferenceStore> creds;
    std::shared_ptr<Foundation::DataManager> data;
};

}  // namespace

TEST_F(MatchMarksTest, ReportedSeatsGoThroughTheFieldAndAWipeRemovesThem)
{
    Logic::GameModel model(Logic::MatchRuleSet::NightAndDay);
    model.SetPlayers(Seats(6));
    model.playerController->AddReportedPlayer(2);
    model.playerController->AddReportedPlayer(5);
    // One character per seat, with a 1 at the index of each reported seat. Of six seats, 2 and 5
    // were reported, which gives 001001.
    EXPECT_EQ(model.playerController->SaveReportedPlayers(), "001001");

    const std::string key = ReportedPlayersRole().StorageKey();
    EXPECT_EQ(data->GetFieldOfType<ReportedPlayersRole>().value, "001001");
    EXPECT_EQ(prefs->GetString(key), "001001");
    // The stored key comes from StorageKey() and is not the field's plain name, so code that reads
    // the store directly must ask the field for its key.
    EXPECT_FALSE(prefs->HasKey("ReportedPlayersRole"));

    data->WipeAllPersistentData();
    // After a wipe the field reads as empty text and its key is gone. The set-up in the next test
    // differs: it leaves the key in place with an empty value.
    EXPECT_EQ(data->GetFieldOfType<ReportedPlayersRole>().value, "");
    EXPECT_FALSE(prefs->HasKey(key));
}

// Both rule sets have their own set-up command, and each has to clear the marks; otherwise reports
// and mutes of one match would carry over into the next.
TEST_F(MatchMarksTest, EverySetUpEmptiesTheLastMatchsMarks)
{
    struct Case {
        const char* name;
        Logic::MatchRuleSet ruleSet;
    };
    const Case cases[] = {{"policy card", Logic::MatchRuleSet::PolicyCard},
                          {"night and day", Logic::MatchRuleSet::NightAndDay}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The marks are filled again in each round. Without this the second rule set would start
        // from fields the first one had already emptied and would prove nothing.
        ASSERT_TRUE(data->SetValueForFieldOfType<ReportedPlayersRole>("010000"));
        ASSERT_TRUE(data->SetValueForFieldOfType<MutePlayerLocally>("3"));
        ASSERT_TRUE(data->SetValueForFieldOfType<ReportedPlayersReasons>(R"({"reasons":{"1":[2]}})"));

        Logic::GameModel model(c.ruleSet);
        std::shared_ptr<Command::ICommand> setup;
        // One of the two is filled per round. They are declared outside the branches so that the
        // match object still exists when the set-up command is executed below.
        std::unique_ptr<Logic::PolicyCardMatch> policy;
        std::unique_ptr<Logic::NightDayMatch> nightDay;
        if (c.ruleSet == Logic::MatchRuleSet::PolicyCard) {
            policy = std::make_unique<Logic::PolicyCardMatch>(model, Logic::PolicyCardSettings{});
            setup = Command::SetupGameCommand::Create(model, Seats(6), {}, "room", 0);
        } else {
            nightDay = std::make_unique<Logic::NightDayMatch>(model, Logic::NightDaySettings{});
            setup = Command::NightDay::SetupGameCommand::Build(model, Seats(6), {}, "room", 0);
        }
        setup->Execute();
        // No loop is run in between, so the set-up has to finish within Execute itself.
        EXPECT_TRUE(setup->IsFinished());

        EXPECT_EQ(data->GetFieldOfType<ReportedPlayersRole>().value, "");
        EXPECT_EQ(data->GetFieldOfType<MutePlayerLocally>().value, "");
        EXPECT_EQ(data->GetFieldOfType<ReportedPlayersReasons>().value, "");
        // The fallback "absent" separates two cases that would both look empty: a removed key
        // would return it, while a key written with empty text returns the empty text expected
        // here.
        EXPECT_EQ(prefs->GetString(ReportedPlayersRole().StorageKey(), "absent"), "");
        EXPECT_EQ(prefs->GetString(MutePlayerLocally().StorageKey(), "absent"), "");
    }
}
