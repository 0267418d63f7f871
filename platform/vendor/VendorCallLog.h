#pragma once
// Every call the game makes on a vendor stand-in, in order: kept in memory for tests and, when a
// file is set (--platform-log FILE), appended to it as one JSON object a line. The stand-ins
// never reach a vendor; secrets are never passed here.
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform::Vendor {

struct VendorCall {
    std::string vendor;  // "Adivery", "Android", "Flurry", ...
    std::string call;    // "ShowAd", "StartIntent", "LogEvent", ...
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
};

class VendorCallLog {
public:
    static VendorCallLog& Shared();

    // Appends to `path` from now on; empty stops writing. False when the file cannot be opened.
    bool SetFile(const std::string& path);
    void Record(const std::string& vendor, const std::string& call,
                nlohmann::ordered_json args = nlohmann::ordered_json::object());
    std::vector<VendorCall> Calls() const;
    // The calls of one vendor (and one call name, when given).
    std::vector<VendorCall> CallsOf(const std::string& vendor, const std::string& call = "") const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<VendorCall> calls_;
    std::string path_;
};

}  // namespace Platform::Vendor
