#pragma once
// Key-value preference store persisted as one file, rewritten atomically on every change
// (temporary file, fsync, rename), so a crash leaves the old or the new content, never half.
// A file that cannot be read is moved aside ("prefs.corrupt-<time>") and the store starts empty.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace Platform {

class PreferenceStore {
public:
    // `secure`: file mode 0600; values are never logged.
    explicit PreferenceStore(std::filesystem::path file, bool secure = false);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    // 64-bit values are kept as decimal text.
    int64_t GetLong(const std::string& key, int64_t fallback = 0) const;

    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetLong(const std::string& key, int64_t value);

    const std::filesystem::path& File() const;

private:
    // A stored value: text, whole number or floating-point number, as the file holds it.
    using Value = std::variant<std::string, int64_t, double>;

    void Load();
    void MoveAside(const std::string& reason);
    void RemoveStaleTemporaries() const;
    void Store(const std::string& key, Value value);
    // Writes the whole map; the caller holds mutex_.
    void Save();

    std::filesystem::path file_;
    bool secure_;
    // Set when an unreadable file could not be moved aside: writing would destroy it.
    bool blocked_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
};

// The user's data folder: $PARDAVEL_DATA_DIR, else $XDG_DATA_HOME/pardavel, else
// ~/.local/share/pardavel. SetDataFolder overrides it (tests point it at a temporary folder).
std::filesystem::path DataFolder();
void SetDataFolder(std::filesystem::path folder);

// An exclusive lock on a data folder while it lives: each store rewrites its whole file, so
// two processes on one folder would lose each other's keys. Released when the process ends,
// however it ends.
class DataFolderLock {
public:
    // Locks `folder` (made when missing); null, with `error` set, when another process holds it
    // or the lock file cannot be opened.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string* error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

// The process's two stores in the data folder: "prefs.json" and "credentials.json" (0600).
PreferenceStore& Preferences();
PreferenceStore& Credentials();
// Drops the cached stores so the next call re-reads the (possibly new) data folder.
void ResetDefaultStores();

}  // namespace Platform
