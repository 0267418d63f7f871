#pragma once
// Key-value preference store persisted as one file, rewritten atomically on every change
// (temporary file, fsync, rename), so a crash leaves the old or the new content, never half.
// A file that cannot be read is moved aside ("prefs.corrupt-<time>") and the store starts empty.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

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
};

// The user's data folder: $PARDAVEL_DATA_DIR, else $XDG_DATA_HOME/pardavel, else
// ~/.local/share/pardavel. SetDataFolder overrides it (tests point it at a temporary folder).
std::filesystem::path DataFolder();
void SetDataFolder(std::filesystem::path folder);

// The process's two stores in the data folder: "prefs.json" and "credentials.json" (0600).
PreferenceStore& Preferences();
PreferenceStore& Credentials();
// Drops the cached stores so the next call re-reads the (possibly new) data folder.
void ResetDefaultStores();

}  // namespace Platform
