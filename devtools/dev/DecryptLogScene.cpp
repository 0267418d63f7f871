// `pardavel devtools decrypt-log`: reads uploaded reports (one Base64 text a line, as the main
// server's control interface answers them) from standard input and prints their texts to
// standard output, never to the log. It runs in a process of its own, so the log key holder of
// the application is never filled by it.
#include <iostream>
#include <iterator>
#include <string>

#include "devtools/dev/DevScenes.h"
#include "devtools/logs/LogReader.h"
#include "devtools/logs/LogSettings.h"

namespace Devtools::Dev {

void RegisterDecryptLogScene() {
    DevScenes::Register("decrypt-log", "decrypts uploaded log reports read from standard input",
                        [](const std::vector<std::string>& args, DevSceneIo& io) {
                            if (!args.empty()) {
                                io.err << "usage: pardavel devtools decrypt-log < reports.txt\n";
                                return 2;
                            }
                            const auto settings = LogSettings::Load();
                            const std::string input((std::istreambuf_iterator<char>(io.in)), std::istreambuf_iterator<char>());
                            auto text = LogReader::DecryptReports(settings.collector.log_encryption_key, input);
                            if (!text) {
                                io.err << "pardavel: decrypt-log: " << text.Error() << "\n";
                                return 1;
                            }
                            io.out << text.Value();
                            return 0;
                        });
}

}  // namespace Devtools::Dev
