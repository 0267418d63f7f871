// Can-join / can-rejoin replies and match-type lists: any text is read or refused, never a
// crash; an allowed reply always names a usable port or none.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "foundation/JsonSerializer.h"
#include "meta/matchmaking/MatchJoinRequests.h"
#include "meta/matchmaking/MatchTypeRetrieverService.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::LayerThree::MatchJoinFlow;
    static bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // This reader takes the raw text, so it also meets input that is not JSON; the readers below
    // get only parsed documents.
    CanJoinResponseData join = CanJoinResponseData::FromText(text);
    // Ports are checked only when joining is allowed. 0 passes, as do all values up to 65535; -1
    // and 65536 abort.
    if (join.canJoin && (join.nakamaPort < 0 || join.nakamaPort > 65535 || join.photonVoicePort < 0 || join.photonVoicePort > 65535)) {
        std::fprintf(stderr, "an allowed reply carries an impossible port\n");
        std::abort();
    }
    auto parsed = Foundation::JsonSerializer::Parse(text);
    if (!parsed) return 0;
    // Built outside the try block: this reader has to cope with any JSON value, as an exception
    // from it would end the run as a crash.
    CanRejoinResponseData rejoin(*parsed.value);
    try {
        GetMatchTypesResponseData types(*parsed.value);
        MatchTypeRetrieverServiceImpl service;
        // The service is given a pointer to types, which is declared first and so outlives it.
        service.SetData(&types);
        // The lookups use each type's own name and id, so they search for entries the list really
        // holds.
        for (const auto& t : types.GetAllMatchTypes()) {
            (void)types.IsVetoActive(t.Name);
            (void)types.FindMatchTypeRoleConfig(t.Id);
            (void)types.GetCurrencyAmount(t.Id, "coin", true);
            (void)MatchTypeAvailabilityChecker::IsActiveAt(t, TimeOfDay(3600));
        }
        try {
            (void)service.GetDefaultMatchType();
        } catch (const std::runtime_error&) {
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
