#pragma once
// `pardavel meta signin`: signs this data folder's player in to a main server. Stored
// credentials sign in silently; without them the sign-up scene runs headless with --phone and
// the code from the server's control interface (or standard input).
#include <iosfwd>
#include <string>
#include <vector>

#include "app/AppBootstrap.h"

namespace App {

// Starts the application with `bootstrap` and signs this data folder's player in: stored
// credentials silently, else the sign-up scene headless with `phone`. 0 signed in, 1 refused
// or no answer, 2 bad options or set-up. With `print`, the profile is written to `out`.
int SignInPlayer(const std::string& mainServer, const std::string& phone, BootstrapOptions bootstrap, bool print,
                 std::istream& in, std::ostream& out, std::ostream& err);

// The `pardavel meta ...` commands; 0 signed in, 1 the server refused or did not answer in time,
// 2 bad options.
int RunMetaCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// The local main server's control route that answers the last code sent to a number.
std::string SmsControlUrl(const std::string& mainServer, const std::string& mobile);
}  // namespace App
