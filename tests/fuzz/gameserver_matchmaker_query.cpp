// Matchmaker queries as tickets carry them, tried against properties made from their own
// terms (so that the comparisons run), as strings and as numbers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "servers/gameserver/MatchmakerQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Servers::GameServer;
    auto query = MatchmakerQuery::Parse(std::string(reinterpret_cast<const char*>(data), size));
    MatchmakerProperties strings, numbers;
    double n = 0;
    for (const auto& term : query.Terms()) {
        strings.strings[term.key] = term.value;
        numbers.numbers[term.key] = n++;
    }
    (void)query.Accepts(strings);
    (void)query.Accepts(numbers);
    (void)query.Accepts(MatchmakerProperties{});
    return 0;
}
