// The database file's schema version: an older file is brought up in place, a newer one refused.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "servers/gameserver/GameServerDatabase.h"
#include "servers/gameserver/GameServerSchema.h"
#include "tests/servers/GameServerTestSupport.h"

namespace {

using namespace Servers::GameServer;

// Prepares a database file before the class under test opens it, and closes its own handle first.
// It returns void because ASSERT_EQ needs that; a failed assertion leaves only this helper, not
// the calling test.
void RunSql(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(GameServerDatabaseTest, AFileWithoutAVersionKeepsItsAccountsAndGainsTheMatchTables)
{
    auto folder = GameServerTesting::FreshFolder("gsdb-old");
    std::string file = (folder / "game.db").string();
    // There is a users table but no schema_version table, which is what marks the file as one
    // without a version.
    RunSql(file, "CREATE TABLE users (id TEXT PRIMARY KEY, username TEXT NOT NULL UNIQUE, device_id TEXT NOT NULL UNIQUE, "
              "create_time INTEGER NOT NULL); INSERT INTO users VALUES ('u1', 'ana', 'device-of-ana', 7);");
    {
        // The enclosing block destroys this instance before the file is opened again below, so the
        // second open has to read its matches from disk.
        GameServerDatabase db(file);
        ASSERT_TRUE(db.IsOpen()) << db.Error();
        ASSERT_TRUE(db.FindAccountByDevice("device-of-ana"));
        EXPECT_EQ(db.FindAccountByDevice("device-of-ana")->userId, "u1");
        // m1 is still running and has one player row; m2 is stored as ended. LoadMatches must
        // return m1 alone, with its row attached.
        StoredMatch running{"m1", 0, 1, 2, "{}", "", false, "{}", {{"u1", "ana", 0, 2, 2, true}}};
        StoredMatch ended{"m2", 0, 2, 2, "{}", "", true, "{}", {}};
        ASSERT_TRUE(db.SaveMatches({running, ended}));
        auto open = db.LoadMatches(2);
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].id, "m1");
        ASSERT_EQ(open[0].rows.size(), 1u);
        EXPECT_EQ(open[0].rows[0].username, "ana");
    }
    GameServerDatabase again(file);
    ASSERT_TRUE(again.IsOpen()) << "a file at the current version opens as it is";
    EXPECT_EQ(again.LoadMatches(2).size(), 1u);
    std::filesystem::remove_all(folder);
}

TEST(GameServerDatabaseTest, AFileOfANewerVersionIsRefused)
{
    auto folder = GameServerTesting::FreshFolder("gsdb-new");
    std::string file = (folder / "game.db").string();
    // One above the current constant, so the file stays too new when kSchemaVersion is raised.
    RunSql(file, "CREATE TABLE schema_version (version INTEGER NOT NULL); INSERT INTO schema_version VALUES (" +
                  std::to_string(kSchemaVersion + 1) + ");");
    GameServerDatabase db(file);
    EXPECT_FALSE(db.IsOpen());
    // A refusal must say why, so that it can be told apart from a file that fails to open for
    // other reasons.
    EXPECT_NE(db.Error().find("newer"), std::string::npos) << db.Error();
    std::filesystem::remove_all(folder);
}

}  // namespace
