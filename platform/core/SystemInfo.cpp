/*
 * Answers questions about the device and build from POSIX calls, fixed strings or replaceable
 * functions. The device and advertising ids first consult a stored function that the setters
 * replace; the system queries fall back to "unknown" or 0 when a call fails.
 */
#include "platform/core/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <stdexcept>

namespace Platform {

namespace {

// Held inside a function so that it is constructed on first use, even during static initialisation
// elsewhere.
std::function<std::string()>& DeviceIdSeam() {
    static std::function<std::string()> f;
    return f;
}

std::function<std::string()>& AdvertisingSeam() {
    static std::function<std::string()> f;
    return f;
}

}  // namespace

std::string SystemInfo::DeviceUniqueIdentifier() {
    if (auto& f = DeviceIdSeam()) return f();
    return "n/a";
}

std::string SystemInfo::DeviceModel() {
    utsname u{};
    return uname(&u) == 0 ? std::string(u.machine) : std::string("unknown");
}

std::string SystemInfo::DeviceName() {
    char host[256] = {};
    // The last byte is kept out of the call and stays zero, so a truncated name is still
    // terminated.
    return gethostname(host, sizeof host - 1) == 0 ? std::string(host) : std::string("unknown");
}

std::string SystemInfo::OperatingSystem() {
    utsname u{};
    return uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : std::string("unknown");
}

int SystemInfo::SystemMemorySizeMegabytes() {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    // Multiplied in 64 bits before dividing: 4194304 pages of 4096 bytes give 16384.
    return pages > 0 && size > 0 ? int((int64_t(pages) * size) / (1024 * 1024)) : 0;
}

std::string SystemInfo::ApplicationVersion() { return "1.0.0"; }

std::string SystemInfo::ApplicationIdentifier() { return "com.pardavel.game"; }

std::string SystemInfo::AdvertisingId() {
    if (auto& f = AdvertisingSeam()) return f();
    throw std::runtime_error("no advertising-id client on this platform");
}

void SystemInfo::SetDeviceUniqueIdentifier(std::function<std::string()> f) { DeviceIdSeam() = std::move(f); }

void SystemInfo::SetAdvertisingId(std::function<std::string()> f) { AdvertisingSeam() = std::move(f); }

}  // namespace Platform
