// Season pass replies: any text reads or is refused without crashing; a season read without
// an error converts or fails with a conversion error, never anything worse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonSerializer.h"
#include "meta/seasonpass/SeasonPassRequests.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::SeasonPass;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = Foundation::JsonSerializer::Parse(text);
    if (!parsed) return 0;
    const Foundation::Json& json = *parsed.value;
    // Called outside any try block: this reader has to report a bad reply in its result, because
    // an exception from it would end the run.
    auto list = ReadSeasonPassListReply(json);
    // Optionals let the detail and the status be refused independently; one that throws stays
    // empty and the other is still read.
    std::optional<SeasonPassDetailDataGetterResponse> detail;
    std::optional<SeasonPassPlayerStatusDataGetterResponse> status;
    try {
        detail = ReadSeasonPassDetailReply(json);
    } catch (const std::runtime_error&) {
    }
    try {
        status = ReadSeasonPassStatusReply(json);
    } catch (const std::runtime_error&) {
    }
    // All three readers get the same text, so the conversion is reached only by an input that
    // satisfies all of them at once.
    if (list.seasonPassDto && detail && status) {
        // Only the conversion error is caught here. Any other exception, from the adapter or from
        // the generator, escapes and counts as a failure.
        try {
            auto model = SeasonPassDataAdapter().Convert(detail->seasonPassDetailDto, *list.seasonPassDto,
                                                         status->seasonPassPlayerStatusDto);
            SeasonPassDataGeneratorImplementation generator;
            generator.GenerateSeasonPassMainData(*model);
            generator.GenerateSeasonPassSubscriptionData(SubscriptionKind::Premium, *model);
            // Equal start and finish times pass; only a finish before the start aborts.
            if (model->GetFinishDateTime() < model->GetStartDateTime()) std::abort();
        } catch (const SeasonPassConversionError&) {
        }
    }
    return 0;
}
