/*
 * Stores byte strings on disk under a root folder, one file for each hashed URL. The methods that
 * take a URL find their file through PathFor, so they agree on its name. No index is kept in
 * memory: the folder itself is the state.
 */
#include "platform/io/CacheFolder.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Sha256.h"

namespace fs = std::filesystem;

namespace Platform {

CacheFolder::CacheFolder() : root_(DataFolder() / "cache") {}
CacheFolder::CacheFolder(fs::path root) : root_(std::move(root)) {}

const fs::path& CacheFolder::Root() const { return root_; }

fs::path CacheFolder::PathFor(std::string_view url) const { return root_ / Sha256::Hex(url); }

bool CacheFolder::Has(std::string_view url) const {
    std::error_code ec;
    return fs::is_regular_file(PathFor(url), ec);
}

std::optional<std::string> CacheFolder::Read(std::string_view url, size_t maxSize) const {
    fs::path file = PathFor(url);
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    // Checked before allocating, so an oversized file costs no memory.
    if (ec || size > maxSize) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken counts as absent rather than being returned cut
    // short.
    if (static_cast<uintmax_t>(in.gcount()) != size) return std::nullopt;
    return bytes;
}

bool CacheFolder::Write(std::string_view url, std::string_view bytes) {
    std::error_code ec;
    fs::create_directories(root_, ec);
    fs::path file = PathFor(url);
    static std::atomic<unsigned> counter{0};
    // The process id and counter keep simultaneous writers apart, and sharing the folder with the
    // target lets rename replace it in one step.
    fs::path temp = root_ / (file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter++));
    auto fail = [&](const char* step) {
        Debug::LogError("CacheFolder: could not store a file in " + root_.string() + " (" + step + ": " +
                        std::strerror(errno) + ")");
        ::unlink(temp.c_str());
        return false;
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create");
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return fail("write");
        }
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("fsync");
    }
    if (::close(fd) != 0) return fail("close");
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("rename");
    return true;
}

void CacheFolder::Remove(std::string_view url) {
    std::error_code ec;
    fs::remove(PathFor(url), ec);
}

void CacheFolder::Clear() {
    std::error_code ec;
    // Takes leftover temporary files too, but leaves subfolders. A missing root sets ec and ends
    // the loop at once.
    for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code rec;
        if (it->is_regular_file(rec)) fs::remove(it->path(), rec);
    }
}

}  // namespace Platform
