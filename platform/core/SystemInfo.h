#pragma once
// What the platform tells about the device and the build. A desktop has no unique device
// identifier, so it answers "n/a" as a phone without one does; tests set every value.
#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

struct SystemInfo {
    static std::string DeviceUniqueIdentifier();
    static std::string DeviceModel();
    static std::string DeviceName();
    static std::string OperatingSystem();
    static int SystemMemorySizeMegabytes();
    // The build's version text and application identifier.
    static std::string ApplicationVersion();
    static std::string ApplicationIdentifier();
    // The advertising-id client; it may throw.
    static std::string AdvertisingId();

    // Test seams: an empty function restores the platform's own answer.
    static void SetDeviceUniqueIdentifier(std::function<std::string()> f);
    static void SetAdvertisingId(std::function<std::string()> f);
};

}  // namespace Platform
