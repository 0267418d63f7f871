#pragma once
// A folder of downloaded files, one file per URL. The file name is the SHA-256 of the URL,
// so a URL (from a server reply, say) can never choose or escape the path.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class CacheFolder {
public:
    static constexpr size_t DefaultMaxSize = size_t(64) << 20;

    // Defaults to "<data folder>/cache".
    CacheFolder();
    explicit CacheFolder(std::filesystem::path root);

    const std::filesystem::path& Root() const;
    std::filesystem::path PathFor(std::string_view url) const;

    bool Has(std::string_view url) const;
    // The stored bytes; nothing when absent, unreadable or larger than maxSize.
    std::optional<std::string> Read(std::string_view url, size_t maxSize = DefaultMaxSize) const;
    // Written atomically (temporary file, fsync, rename); false (and a logged error) on failure.
    bool Write(std::string_view url, std::string_view bytes);
    void Remove(std::string_view url);
    // Removes every cached file.
    void Clear();

private:
    std::filesystem::path root_;
};

}  // namespace Platform
