/*
 * Keeps typed key-value pairs in memory and mirrors them to a JSON file, and manages the data
 * folder, its lock and the two process-wide stores. A store fills its map from disk once, on
 * construction; after that, reads are answered from the map, and a change that alters it rewrites
 * the whole file through a temporary file and a rename. Public methods that touch the map take the
 * store's mutex, while Load, MoveAside, Store's call to Save and Save itself rely on it being held
 * already or, for Store, take it themselves. The default stores are created on first use under a
 * separate mutex, which also guards the folder override.
 */
#include "platform/io/PreferenceStore.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace Platform {
namespace {

// A preference file is small; anything beyond this is treated as unreadable.
constexpr uintmax_t MaxFileSize = 64u << 20;

std::string ErrnoText(int err) { return std::strerror(err); }

// Reads the whole file; empty optional with `error` set when it cannot.
std::optional<std::string> ReadWhole(const fs::path& file, std::string& error) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText(errno);
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A signal can interrupt the read before any byte arrives; that is no failure, so the
            // read is tried again.
            if (errno == EINTR) continue;
            error = ErrnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // The cap is checked against bytes actually read, before they are appended, so it also
        // holds for a file that grows while it is being read.
        if (text.size() + static_cast<size_t>(n) > MaxFileSize) {
            error = "larger than " + std::to_string(MaxFileSize) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return text;
}

// Loops because write may accept only part of the data. On false, errno still belongs to the
// failed write, so the caller must copy it before calling anything else. Empty text succeeds
// without a write.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Gives 16 characters such as digits for year, month and day, "T", the time and "Z". There are no
// colons or slashes, so it can be used inside a file name.
std::string UtcStamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(UtcClock::Now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// For "prefs.json" this gives "prefs.json.tmp-". Save builds its temporary names from it and
// RemoveStaleTemporaries searches by it, so both must keep using the same prefix.
std::string TempPrefix(const fs::path& file) { return file.filename().string() + ".tmp-"; }

}  // namespace

PreferenceStore::PreferenceStore(fs::path file, bool secure) : file_(std::move(file)), secure_(secure) {
    // Load and the private methods under it use values_ without locking. The mutex is not
    // recursive, so they must not take it themselves.
    std::lock_guard lock(mutex_);
    Load();
}

const fs::path& PreferenceStore::File() const { return file_; }

void PreferenceStore::Load() {
    values_.clear();
    RemoveStaleTemporaries();
    std::error_code ec;
    auto status = fs::status(file_, ec);
    if (ec || status.type() == fs::file_type::not_found) return;  // first run: nothing stored yet
    // Tested before opening, since opening a named pipe for reading would block until a writer
    // appeared.
    if (status.type() != fs::file_type::regular) {
        MoveAside("not a regular file");
        return;
    }
    // Any group or other bit counts: mode 0644 leaves 0044 after the mask and is tightened, while
    // 0600 leaves nothing and passes.
    if (secure_ && (status.permissions() & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none) {
        // Someone widened the credentials file; close it again before reading.
        fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write, ec);
        Debug::LogWarning("PreferenceStore: " + file_.string() + " was readable by others; set to 0600");
    }
    std::string error;
    auto text = ReadWhole(file_, error);
    if (!text) {
        MoveAside(error);
        return;
    }
    // Parse without exceptions: a parser message would quote file content, which may be secret.
    Json root = Json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        MoveAside("not valid JSON");
        return;
    }
    if (!root.is_object()) {
        MoveAside("not a JSON object");
        return;
    }
    for (auto& [key, v] : root.items()) {
        // The stored type follows the JSON type. An unsigned number above the int64_t maximum,
        // such as 9223372036854775808, fails the second test and is kept as a double by the third.
        // Booleans, nulls, arrays and objects are skipped, and because Save writes only values_,
        // they are absent from the file after the next save.
        if (v.is_string()) {
            values_[key] = v.get<std::string>();
        } else if (v.is_number_integer() && !(v.is_number_unsigned() &&
                                              v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))) {
            values_[key] = v.get<int64_t>();
        } else if (v.is_number()) {
            values_[key] = v.get<double>();
        } else {
            Debug::LogWarning("PreferenceStore: ignoring key \"" + key + "\" of unsupported type in " + file_.string());
        }
    }
}

void PreferenceStore::MoveAside(const std::string& reason) {
    values_.clear();
    fs::path dir = file_.parent_path();
    std::string base = file_.stem().string() + ".corrupt-" + UtcStamp();
    fs::path target = dir / base;
    std::error_code ec;
    // rename would silently replace an existing target, so a second move within the same second
    // takes the suffix "-2", the next "-3", and so on.
    for (int i = 2; fs::exists(target, ec) && i < 1000; ++i) target = dir / (base + "-" + std::to_string(i));
    if (::rename(file_.c_str(), target.c_str()) != 0) {
        int err = errno;
        // From here Save returns at once: changes live in memory only, until DeleteAll clears the
        // flag.
        blocked_ = true;
        Debug::LogError("PreferenceStore: could not read " + file_.string() + " (" + reason +
                        ") nor move it aside (" + ErrnoText(err) + "); starting empty and not writing over it");
        return;
    }
    Debug::LogError("PreferenceStore: could not read " + file_.string() + " (" + reason + "); moved it to " +
                    target.filename().string() + " and starting empty");
}

// A process killed between creating its temporary file and the rename leaves the file behind.
// Names carry the writer's process id; files of processes that are gone are removed.
void PreferenceStore::RemoveStaleTemporaries() const {
    std::error_code ec;
    fs::path dir = file_.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = TempPrefix(file_);
    // Clean-up is best effort: an error opening or advancing the listing ends the loop without a
    // report.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::string rest = name.substr(prefix.size());
        long pid = 0;
        // Parsing stops at the first non-digit, so the rest "4242-0" yields process id 4242. Names
        // without a positive number there are left alone.
        auto [ptr, perr] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (perr != std::errc() || pid <= 0) continue;
        // Another store on the same file in this process could be in the middle of a save.
        if (pid == ::getpid()) continue;
        // Signal 0 sends nothing and only tests whether the process exists. A failure such as
        // EPERM still means it is running, so only ESRCH allows the removal.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code rec;
        fs::remove(it->path(), rec);
    }
}

void PreferenceStore::Save() {
    if (blocked_) return;  // already reported when the file could not be moved aside
    Json root = Json::object();
    for (auto& entry : values_) {
        // Each value is written in its held type, so a double 2.0 is dumped as "2.0" and loads as
        // a double again, not as an integer.
        std::visit([&](const auto& x) { root[entry.first] = x; }, entry.second);
    }
    const std::string text = root.dump(1, '\t');

    fs::path dir = file_.parent_path();
    std::error_code ec;
    // The error is not examined here; if the folder is still missing, the open below fails and
    // reports it.
    if (!dir.empty()) fs::create_directories(dir, ec);
    // Shared by all stores because each has its own mutex; the counter keeps their temporary names
    // apart within the process.
    static std::atomic<unsigned> counter{0};
    // The temporary file sits in the target's own folder, since rename cannot cross file systems.
    // An example name is "prefs.json.tmp-4242-0".
    fs::path temp = (dir.empty() ? fs::path(".") : dir) /
                    (TempPrefix(file_) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // The secure store's file is 0600 from the moment it exists; the rename keeps that mode.
    const mode_t mode = secure_ ? 0600 : 0644;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // The name can be taken by a leftover from an earlier process that had the same id, which
    // RemoveStaleTemporaries skips as its own. It is removed and creation is tried once more.
    if (fd < 0 && errno == EEXIST) {
        ::unlink(temp.c_str());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    }
    // Takes the error code as an argument because the close and unlink before each call may change
    // errno. After a failure the change stays in values_, and the next save that succeeds writes
    // it too.
    auto fail = [&](const char* step, int err) {
        Debug::LogError("PreferenceStore: could not write " + file_.string() + " (" + step + ": " + ErrnoText(err) +
                        "); the previous file is unchanged");
    };
    if (fd < 0) {
        fail("create", errno);
        return;
    }
    if (!WriteAll(fd, text)) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        fail("write", err);
        return;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete content.
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        fail("fsync", err);
        return;
    }
    // Some file systems report a delayed write error only at close, so its result decides whether
    // the old file may be replaced.
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        fail("close", err);
        return;
    }
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        fail("rename", err);
        return;
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void PreferenceStore::Store(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    // Skips the disk write when nothing changes. Variants are equal only if they hold the same
    // type, so replacing integer 5 with double 5.0 does save.
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    Save();
}

bool PreferenceStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (values_.erase(key) != 0) Save();
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    std::error_code ec;
    // With no file on disk there is nothing to wipe, and none is created. Otherwise the file is
    // rewritten as an empty object.
    if (!blocked_ && !fs::exists(file_, ec)) return;
    blocked_ = false;  // wiping is explicit consent to replace whatever is there
    Save();
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Numbers are not converted to text; a key of another type yields the fallback. A value set by
    // SetLong comes back as its decimal digits.
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int64_t>(&it->second)) {
        // An integer outside int's range gives the fallback instead of a wrapped value: with
        // 32-bit int, 3000000000 is refused.
        if (*i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max()) return static_cast<int>(*i);
    }
    return fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* d = std::get_if<double>(&it->second)) return static_cast<float>(*d);
    // A number written in the file without a fraction, such as 2, loads as an integer, so it is
    // accepted here as well.
    if (auto* i = std::get_if<int64_t>(&it->second)) return static_cast<float>(*i);
    return fallback;
}

int64_t PreferenceStore::GetLong(const std::string& key, int64_t fallback) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) {
        int64_t v = 0;
        auto [ptr, err] = std::from_chars(s->data(), s->data() + s->size(), v);
        // The whole text must be a number: "42" gives 42, while "42x", an empty string or an
        // overflowing value gives the fallback.
        if (err == std::errc() && ptr == s->data() + s->size() && !s->empty()) return v;
        return fallback;
    }
    if (auto* i = std::get_if<int64_t>(&it->second)) return *i;
    return fallback;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) { Store(key, value); }
void PreferenceStore::SetInt(const std::string& key, int value) { Store(key, int64_t(value)); }
void PreferenceStore::SetLong(const std::string& key, int64_t value) { Store(key, std::to_string(value)); }

void PreferenceStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no NaN or infinity; storing one would come back as something else.
        Debug::LogWarning("PreferenceStore: refusing a non-finite float for key \"" + key + "\"");
        return;
    }
    // Widening float to double is exact, so GetFloat returns the same float.
    Store(key, double(value));
}

// ---- The data folder and the process's two stores ----

namespace {

struct Defaults {
    std::mutex mutex;
    std::optional<fs::path> folder;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<PreferenceStore> credentials;
};

Defaults& TheDefaults() {
    static Defaults* d = new Defaults;  // never destroyed: stores may be used during exit
    return *d;
}

// An unset variable and an empty one look the same to callers, so both fall through to the next
// choice.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

fs::path FolderFromEnvironment() {
    if (auto dir = Env("PARDAVEL_DATA_DIR"); !dir.empty()) return dir;
    // The XDG rules ignore a relative value.
    if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) return fs::path(xdg) / "pardavel";
    std::string home = Env("HOME");
    if (home.empty()) {
        // Used when HOME is unset or empty: the home folder then comes from the user database, and
        // failing that the current folder is used.
        if (passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) home = ".";
    return fs::path(home) / ".local" / "share" / "pardavel";
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const fs::path& folder, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::unique_ptr<DataFolderLock>();
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = folder / "pardavel.lock";
    // Close-on-exec keeps a program started by this process from inheriting the descriptor, which
    // would hold the lock after this process ended.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot open " + file.string() + ": " + std::strerror(errno));
    // Does not wait: a held lock fails at once with EWOULDBLOCK. The lock belongs to this open of
    // the file, so a second Acquire in the same process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) return fail("the data folder " + folder.string() + " is in use by another process");
        return fail("cannot lock " + file.string() + ": " + std::strerror(code));
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

// Closing the descriptor releases the lock; the lock file itself stays in the folder.
DataFolderLock::~DataFolderLock() { ::close(fd_); }

fs::path DataFolder() {
    auto& d = TheDefaults();
    std::lock_guard lock(d.mutex);
    if (d.folder) return *d.folder;
    // The environment is read on each call and the result is not cached.
    return FolderFromEnvironment();
}

// An empty path removes the override. Stores that already exist keep their old file until
// ResetDefaultStores drops them.
void SetDataFolder(fs::path folder) {
    auto& d = TheDefaults();
    std::lock_guard lock(d.mutex);
    if (folder.empty())
        d.folder.reset();
    else
        d.folder = std::move(folder);
}

PreferenceStore& Preferences() {
    // Must run before the lock below: DataFolder takes the same non-recursive mutex, so calling it
    // afterwards would deadlock. The folder matters only when the store is created.
    fs::path folder = DataFolder();
    auto& d = TheDefaults();
    std::lock_guard lock(d.mutex);
    if (!d.prefs) d.prefs = std::make_unique<PreferenceStore>(folder / "prefs.json", false);
    return *d.prefs;
}

PreferenceStore& Credentials() {
    // Fetched before locking for the same reason as in Preferences.
    fs::path folder = DataFolder();
    auto& d = TheDefaults();
    std::lock_guard lock(d.mutex);
    if (!d.credentials) d.credentials = std::make_unique<PreferenceStore>(folder / "credentials.json", true);
    return *d.credentials;
}

// Destroys both stores, so references obtained earlier from Preferences or Credentials must no
// longer be used. The folder override is kept.
void ResetDefaultStores() {
    auto& d = TheDefaults();
    std::lock_guard lock(d.mutex);
    d.prefs.reset();
    d.credentials.reset();
}

}  // namespace Platform
