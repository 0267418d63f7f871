/*
 * Cuts the input into lines, trims and decrypts each one, and gathers the plain texts into one
 * string; the first failure ends the run, and the texts gathered up to then are not returned.
 */
#include "devtools/logs/LogReader.h"

#include "devtools/logs/EncryptionManager.h"

namespace Devtools {

Platform::Result<std::string> LogReader::DecryptReports(std::string_view key, std::string_view input) {
    if (key.empty()) return Platform::Result<std::string>::Failure("no log key is set");
    std::string out;
    size_t lineNumber = 0, reports = 0;
    while (!input.empty()) {
        ++lineNumber;
        const size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        // A last line without a break has to empty the input here: npos + 1 wraps to 0, which
        // would read the same line forever.
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty()) continue;
        auto plain = LogCipher::Decrypt(key, line);
        if (!plain) return Platform::Result<std::string>::Failure("line " + std::to_string(lineNumber) + ": " + plain.Error());
        out += plain.Value();
        out += "\n";
        ++reports;
    }
    if (reports == 0) return Platform::Result<std::string>::Failure("no report in the input");
    return Platform::Result<std::string>::Success(std::move(out));
}

}  // namespace Devtools
