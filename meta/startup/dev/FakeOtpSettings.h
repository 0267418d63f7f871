#pragma once
// Developer builds only: the fixed test code a code request may ask the server for. The local
// server never honours it; a deployment's test server may.
#include <string>

namespace Features::Core::Authentication::Dev {

struct FakeOtpSettings {
    // $PARDAVEL_FAKE_OTP, else "1234".
    static std::string Code();
};

}  // namespace Features::Core::Authentication::Dev
