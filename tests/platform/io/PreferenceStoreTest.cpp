/*
 * Tests PreferenceStore, a typed key-value store kept in a JSON file, along with the default
 * stores, the data folder's choice and its lock. Most tests write through one store and read
 * through a second one opened on the same file, which shows what is really on disk and not just in
 * memory. Damage, failed writes and killed writers are produced for real, with broken files, a
 * file-size limit and SIGKILL. Log lines count as results too, caught by a LogCapture that must
 * exist before the step that logs.
 */
#include "platform/io/PreferenceStore.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/Debug.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// A folder of its own for one scope, removed with its content at the end. The removal takes an
// error_code so that a failed clean-up does not throw from the destructor.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string tmpl = (fs::temp_directory_path() / "pv-prefs-XXXXXX").string();
        // mkdtemp fills in the X's of tmpl in place and returns that buffer, which path copies
        // before tmpl ends.
        path = ::mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Binary, so the bytes come back unchanged. A missing file reads as empty text.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the old content; the stream is flushed and closed on return, so a store may open the
// file straight away.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<fs::path> Matching(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    // rfind with position 0 can match only at the start, which makes it a prefix test. The order
    // of the entries is unspecified, so callers must not rely on it.
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetStderrSink(false); }
    void TearDown() override { Debug::SetStderrSink(true); }
    TempFolder dir;
    fs::path File() const { return dir.path / "prefs.json"; }
};

TEST_F(PreferenceStoreTest, ValuesSurviveReopenWithTheirTypes) {
    {
        // The inner scope ends this store before the next one opens, so the values below can have
        // come only from the file.
        PreferenceStore s(File());
        s.SetString("name", "پردول \"quoted\"\n");
        s.SetInt("min", std::numeric_limits<int>::min());
        s.SetInt("max", std::numeric_limits<int>::max());
        s.SetFloat("ratio", 0.1f);
        s.SetLong("big", std::numeric_limits<int64_t>::max());
        s.SetLong("small", std::numeric_limits<int64_t>::min());
        s.SetString("gone", "x");
        s.DeleteKey("gone");
    }
    PreferenceStore s(File());
    EXPECT_EQ(s.GetString("name"), "پردول \"quoted\"\n");
    EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.GetFloat("ratio"), 0.1f);  // bit-exact after the round trip through text
    EXPECT_EQ(s.GetLong("big"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(s.GetLong("small"), std::numeric_limits<int64_t>::min());
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_EQ(s.GetString("gone", "fallback"), "fallback");
    // 64-bit values are decimal text in the file.
    EXPECT_NE(ReadFile(File()).find("\"9223372036854775807\""), std::string::npos);
}

TEST_F(PreferenceStoreTest, WrongTypeOrRangeGivesTheFallback) {
    // Values as a foreign or older hand might leave them: a number as text, one too big for an
    // int, a bool, a fraction, and text that only starts with digits.
    WriteFile(File(), R"({"text":"12","huge":5000000000,"flag":true,"num":2.5,"longtext":"12x"})");
    PreferenceStore s(File());
    EXPECT_EQ(s.GetInt("text", -1), -1);
    EXPECT_EQ(s.GetInt("huge", -1), -1);  // does not fit an int
    EXPECT_EQ(s.GetLong("huge"), 5000000000);
    // Text is a valid form for a long, so "12" reads as 12 here while GetInt refused it above.
    // "12x" is refused because the whole text has to be a number.
    EXPECT_EQ(s.GetLong("text"), 12);
    EXPECT_EQ(s.GetLong("longtext", -1), -1);
    // A bool is none of the types the store keeps, so the key counts as absent.
    EXPECT_FALSE(s.HasKey("flag"));
    EXPECT_EQ(s.GetString("num", "f"), "f");
    EXPECT_EQ(s.GetFloat("num"), 2.5f);
}

TEST_F(PreferenceStoreTest, NonFiniteFloatIsRefusedAndTheOldValueKept) {
    PreferenceStore s(File());
    s.SetFloat("f", 1.5f);
    LogCapture cap;
    s.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    s.SetFloat("f", std::numeric_limits<float>::infinity());
    // One warning for each refused value; JSON has no way to write NaN or infinity.
    EXPECT_EQ(cap.Count(LogLevel::Warning), 2u);
    // Opened while s is still alive, so 1.5 must have been written when it was set and not on
    // closing.
    EXPECT_EQ(PreferenceStore(File()).GetFloat("f"), 1.5f);
}

TEST_F(PreferenceStoreTest, UnreadableFileIsMovedAsideWithOneErrorAndStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"garbage", "\x01\x02 not json"},
        {"truncated", R"({"a":"b","c":)"},
        {"array root", "[1,2,3]"},
        {"empty file", ""},
        {"binary nul", std::string("{\"a\":\0\"b\"}", 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder d;
        fs::path file = d.path / "prefs.json";
        WriteFile(file, c.content);
        // Created before the store, because loading, and so the error, happens in its constructor.
        LogCapture cap;
        PreferenceStore s(file);
        EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
        EXPECT_FALSE(s.HasKey("a"));
        auto aside = Matching(d.path, "prefs.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        // The kept copy must be byte for byte what was found, so that nothing is lost by starting
        // empty.
        EXPECT_EQ(ReadFile(aside[0]), c.content);
        // The next write must not touch the kept copy.
        s.SetString("a", "new");
        EXPECT_EQ(ReadFile(aside[0]), c.content);
        // The moved file left its name free, so the new store's write makes a healthy prefs.json
        // beside the copy.
        EXPECT_EQ(PreferenceStore(file).GetString("a"), "new");
        EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
    }
}

TEST_F(PreferenceStoreTest, TwoCorruptFilesInOneSecondAreBothKept) {
    WriteFile(File(), "bad one");
    { PreferenceStore s(File()); }
    // The first store has moved its file away, so this makes a new one, damaged in another way.
    WriteFile(File(), "bad two");
    { PreferenceStore s(File()); }
    auto aside = Matching(dir.path, "prefs.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // A set, since the two names come back in no fixed order. If the second move had replaced the
    // first copy, one text would be missing.
    std::set<std::string> contents{ReadFile(aside[0]), ReadFile(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"bad one", "bad two"}));
}

TEST_F(PreferenceStoreTest, CredentialsAre0600FromCreationAndNeverLogged) {
    fs::path file = dir.path / "credentials.json";
    LogCapture cap;
    const std::string secret = "eyJhbGciOi-secret-token";
    {
        // The true asks for a private file; the mode is checked right after the first write.
        PreferenceStore s(file, true);
        s.SetString("AccessToken", secret);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    // A widened file is closed again on load.
    ::chmod(file.c_str(), 0644);
    {
        PreferenceStore s(file, true);
        EXPECT_EQ(s.GetString("AccessToken"), secret);
        struct stat st {};
        ::stat(file.c_str(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    // A damaged credentials file: its error line must not quote the content.
    WriteFile(file, "{\"AccessToken\":\"" + secret + "\",");
    PreferenceStore s(file, true);
    // The capture covers the whole test, so a count of 1 also shows that the two healthy opens
    // logged no error.
    EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
    for (auto& line : cap.Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    // The copy's name comes from the file's own: credentials.json gives "credentials.corrupt-"
    // plus a suffix.
    auto aside = Matching(dir.path, "credentials.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
}

TEST_F(PreferenceStoreTest, DeleteAllWipesTheFileToo) {
    {
        PreferenceStore s(File());
        s.SetString("a", "1");
        s.SetInt("b", 2);
        s.DeleteAll();
        EXPECT_FALSE(s.HasKey("a"));
    }
    PreferenceStore s(File());
    // A fresh store finds neither key, so DeleteAll has reached the disk and not just the map in
    // memory.
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("b"));
}

TEST_F(PreferenceStoreTest, WriteFailureKeepsTheOldFileAndLogs) {
    PreferenceStore s(File());
    // Has to be on disk before the limit is set, as this is the value that must survive.
    s.SetString("a", "old");
    // A file-size limit makes the write fail even with rights that ignore file modes.
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    // Going over the limit raises SIGXFSZ, which ends the process by default; with it ignored, the
    // write just fails with an error.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Lowers just the soft limit, which an ordinary process may raise again. 4096 bytes is well
    // under the 20000 written below.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture cap;
    s.SetString("a", std::string(20000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    // Limit and handler are put back before the checks, since both apply to the whole process,
    // test output included.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(cap.Count(LogLevel::Error), 1u);
    EXPECT_EQ(s.GetString("a"), std::string(20000, 'n'));  // the running process keeps what it was told
    // Memory and disk now differ on purpose: s holds the new value, the file the last one written
    // completely.
    EXPECT_EQ(PreferenceStore(File()).GetString("a"), "old");
    // The unfinished temporary file of the failed write must be gone as well.
    EXPECT_TRUE(Matching(dir.path, "prefs.json.tmp-").empty());
}

// The order of precedence, strongest first: SetDataFolder, PARDAVEL_DATA_DIR, XDG_DATA_HOME plus
// "pardavel", then HOME plus ".local/share/pardavel". The steps start with the weakest source and
// add a stronger one each time.
TEST_F(PreferenceStoreTest, DataFolderFollowsTheEnvironmentAndTheOverride) {
    auto keep = [](const char* n) {
        const char* v = std::getenv(n);
        // Copied, because a later setenv may invalidate the pointer. nullopt marks a variable that
        // was not set, which differs from one set to empty text.
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* n, const std::optional<std::string>& v) {
        if (v)
            ::setenv(n, v->c_str(), 1);
        else
            ::unsetenv(n);
    };
    auto data = keep("PARDAVEL_DATA_DIR"), xdg = keep("XDG_DATA_HOME"), home = keep("HOME");
    // Made-up absolute folders under this test's own: nothing is created in them.
    const fs::path someHome = dir.path / "home", xdgData = dir.path / "xdg", explicitFolder = dir.path / "explicit";
    // An empty path clears the override, so the environment decides.
    SetDataFolder({});
    ::setenv("HOME", someHome.c_str(), 1);
    ::unsetenv("PARDAVEL_DATA_DIR");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder(), someHome / ".local" / "share" / "pardavel");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME is passed over as if it were not set.
    EXPECT_EQ(DataFolder(), someHome / ".local" / "share" / "pardavel");
    ::setenv("XDG_DATA_HOME", xdgData.c_str(), 1);
    EXPECT_EQ(DataFolder(), xdgData / "pardavel");
    ::setenv("PARDAVEL_DATA_DIR", explicitFolder.c_str(), 1);
    EXPECT_EQ(DataFolder(), explicitFolder);
    SetDataFolder(dir.path);
    EXPECT_EQ(DataFolder(), dir.path);
    // The override still points at this test's folder, so the environment can go back before the
    // stores below are used.
    restore("PARDAVEL_DATA_DIR", data);
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);

    // The default stores are kept between calls; dropping them makes the next use open files in
    // the folder just set.
    ResetDefaultStores();
    Preferences().SetString("k", "v");
    Credentials().SetString("AccessToken", "t");
    EXPECT_TRUE(fs::exists(dir.path / "prefs.json"));
    EXPECT_TRUE(fs::exists(dir.path / "credentials.json"));
    Preferences().DeleteAll();
    Credentials().DeleteAll();
    // Dropped again so that the checks below read the files and not what the old stores held in
    // memory.
    ResetDefaultStores();
    EXPECT_FALSE(Preferences().HasKey("k"));
    EXPECT_FALSE(Credentials().HasKey("AccessToken"));
    ResetDefaultStores();
    // Without this, later tests in the process would be sent to a folder that no longer exists.
    SetDataFolder({});
}

// A value that tells whether it was written whole: its round number repeated to a fixed size.
std::string ValueFor(int round) {
    // Round 7 gives "r7;" repeated until at least 300000 bytes are there. Any single unit names
    // the round, and a cut or mixed value differs from the full text.
    std::string unit = "r" + std::to_string(round) + ";";
    std::string v;
    while (v.size() < 300000) v += unit;
    return v;
}

TEST_F(PreferenceStoreTest, FileSurvivesAWriterKilledAtRandomPoints) {
    // The seed fixes the waits but not where in a write the kill lands, which depends on
    // scheduling.
    std::mt19937 rng(12345);
    // -1 means that nothing has been seen on disk yet.
    int lastSeen = -1, lastRound = -1;
    for (int round = 0; round < 40; ++round) {
        // Each child resumes from the value on disk and keeps replacing it.
        int start = lastSeen + 1;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Debug::SetStderrSink(false);
            PreferenceStore s(File());
            // Never ends by itself; the parent's SIGKILL is the way out, and it can hit at any
            // point of a write.
            for (int i = start;; ++i) {
                s.SetString("value", ValueFor(i));
                s.SetInt("round", i);
            }
            ::_exit(0);
        }
        ::usleep(std::uniform_int_distribution<int>(0, 30000)(rng));
        ::kill(child, SIGKILL);
        // Waiting for the child makes sure that no writer is left when the file is opened below.
        int status = 0;
        ::waitpid(child, &status, 0);

        LogCapture cap;
        PreferenceStore s(File());
        ASSERT_EQ(cap.Count(LogLevel::Error), 0u) << "round " << round;
        ASSERT_TRUE(Matching(dir.path, "prefs.corrupt-").empty());
        // A child killed before its first write leaves no value, which is fine just as long as no
        // earlier round has seen one.
        if (!s.HasKey("value")) {
            ASSERT_EQ(lastSeen, -1) << "a stored value was lost in round " << round;
            continue;
        }
        int stored = -1;
        {
            std::string v = s.GetString("value");
            // "r12;r12;..." has its first ";" at index 3, so substr(1, 2) gives "12". The check
            // below then compares the whole value.
            stored = std::stoi(v.substr(1, v.find(';') - 1));
            ASSERT_EQ(v, ValueFor(stored)) << "torn value in round " << round;
        }
        // The round is written after its value: never ahead of it, never going back.
        int r = s.GetInt("round", -1);
        // A kill between the two writes of round 5 leaves value 5 with round 4, so r may lag
        // behind but not lead.
        ASSERT_LE(r, stored);
        ASSERT_GE(r, lastRound);
        ASSERT_GE(stored, lastSeen);
        lastSeen = stored;
        lastRound = r;
    }
    // Temporary files of the killed writers are cleaned on the next load.
    EXPECT_TRUE(Matching(dir.path, "prefs.json.tmp-").empty());
}

}  // namespace

namespace {

// Whether another process can take the folder's lock (its exit code says).
bool ChildCanLock(const fs::path& folder) {
    pid_t pid = fork();
    // _exit leaves the child without running the test program's exit handlers or flushing buffers
    // copied from the parent. A lock it took ends with the process.
    if (pid == 0) _exit(DataFolderLock::Acquire(folder, nullptr) ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that crashed or was killed counts as not having got the lock.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DataFolderLockTest, OneHolderPerFolderUntilItLetsGo) {
    TempFolder dir;
    const fs::path folder = dir.path / "data";  // made by the lock
    std::string error;
    auto held = DataFolderLock::Acquire(folder, &error);
    ASSERT_TRUE(held) << error;
    EXPECT_FALSE(ChildCanLock(folder)) << "another process took a held folder";
    // A second attempt within the holding process is refused too, and it fills error for the next
    // check.
    EXPECT_FALSE(DataFolderLock::Acquire(folder, &error));
    EXPECT_NE(error.find("is in use by another process"), std::string::npos) << error;
    EXPECT_TRUE(ChildCanLock(dir.path / "elsewhere")) << "other folders stay free";
    // Destroying the holder lets go of the lock; the same child check that failed above must now
    // succeed.
    held.reset();
    EXPECT_TRUE(ChildCanLock(folder));
}

}  // namespace
