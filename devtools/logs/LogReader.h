#pragma once
// Reads uploaded log reports: one Base64 cipher text a line (blank lines skipped), each
// decrypted with the log key; a nonce line at the start of a report is dropped, reports
// without one (older uploads) read as they are. Never throws.
#include <string>
#include <string_view>

#include "platform/io/Result.h"

namespace Devtools {

class LogReader {
public:
    // The reports' texts, each followed by a line break. Fails on the first line that does
    // not decrypt, naming it.
    static Platform::Result<std::string> DecryptReports(std::string_view key, std::string_view input);
};

}  // namespace Devtools
