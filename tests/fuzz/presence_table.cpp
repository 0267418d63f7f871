// Presence tables (9090) applied one after another to one table, before and while a match runs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/NakamaMatchPresenceManager.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::Debug::SetEnabled(false);
    std::string text(reinterpret_cast<const char*>(data), size);
    EssentialServices::Network::MatchPresencesTableDataStructure table;
    // Several tables in one input, split at a form feed, so that updates meet earlier rows.
    size_t start = 0;
    bool running = false;
    while (start <= text.size()) {
        size_t end = text.find('\f', start);
        if (end == std::string::npos) end = text.size();
        table.UpdateTheTableBasedOnReceivedString(text.substr(start, end - start), false, running);
        using Rules = EssentialServices::Network::PresenceStatusRules;
        for (int slot : table.GetItemsWithChangedStatsIndexes()) {
            (void)Rules::IsRowRejoined(table.presencesTable, slot);
            (void)Rules::IsRowLeft(table.presencesTable, slot);
            (void)Rules::IsRowJustJoined(table.presencesTable, slot);
        }
        (void)Rules::HasHostChanged(table.presencesTable);
        running = !running;
        start = end + 1;
    }
    return 0;
}
