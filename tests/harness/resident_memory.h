#pragma once
#include <fstream>
#include <string>

// Resident memory of this process in KiB (VmRSS, Linux), 0 where it cannot
// be read. Shared by the window's memory test and the window bench.
inline long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}
