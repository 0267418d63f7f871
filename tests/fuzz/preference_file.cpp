// The preference file as a crash, a disk fault or a person may leave it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::Debug::SetEnabled(false);
    // The process id in the name keeps fuzzers that run side by side out of each other's folder.
    static const fs::path folder = fs::temp_directory_path() / ("pv-fuzz-prefs-" + std::to_string(getpid()));
    std::error_code ec;
    // Starts each input without the file left by the one before; the error code form reports a
    // failure without throwing.
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const fs::path file = folder / "prefs.json";
    // The temporary stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file closed before a store opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    {
        // The inner block destroys this store before the second one opens the same file.
        Platform::PreferenceStore store(file);
        (void)store.GetString("General_LastMatchID");
        (void)store.GetInt("General_SessionNumber");
        (void)store.GetLong("k");
        (void)store.GetFloat("k");
        // The write must work even when the loaded text was damaged.
        store.SetString("written", "after load");
    }
    // What was written reads back.
    Platform::PreferenceStore again(file);
    if (again.GetString("written") != "after load") __builtin_trap();
    return 0;
}
