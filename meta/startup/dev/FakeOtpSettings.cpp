/*
 * Reads the test code from the environment at each call; unset or empty gives "1234".
 */
#include "meta/startup/dev/FakeOtpSettings.h"

#include <cstdlib>

namespace Features::Core::Authentication::Dev {

std::string FakeOtpSettings::Code() {
    const char* code = std::getenv("PARDAVEL_FAKE_OTP");
    return code && *code ? code : "1234";
}

}  // namespace Features::Core::Authentication::Dev
