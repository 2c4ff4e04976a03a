// The production record's listing over a year of a busy line: an SQLite
// record of 500,000 written numbers (or as many as the argument says), and
// the time and peak memory of the tool's process for each way of listing
// it, beside a listing of one row. The rows go to the output as they are
// read, so the peak must not grow with the record.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "child_usage.h"
#include "record_filler.h"

namespace {
struct Listing {
    const char* name;
    std::vector<std::string> options;
};
} // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 500000;
    char pattern[] = "/tmp/vr52lq-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        return 1;
    const std::string folder = pattern;
    const std::string path = folder + "/registro.sqlite";
    ::unsetenv("VR52LQ_RECORD_URL");
    ::setenv("VR52LQ_RECORD_PATH", path.c_str(), 1);
    ::setenv("VR52LQ_STATION", "bancada", 1);

    const auto start = std::chrono::steady_clock::now();
    FillRecord(path, rows);
    const double filled = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("record of %d rows made in %.1f s (%.0f MB)\n", rows, filled,
                static_cast<double>(std::filesystem::file_size(path)) / 1e6);

    const Listing listings[] = {
        {"production-log --last 1", {"--last", "1"}},
        {"production-log", {}},
        {"production-log --since 2026-12-01", {"--since", "2026-12-01"}},
        {"production-log --csv", {"--csv"}},
        {"production-log --last 50", {"--last", "50"}},
    };
    int failed = 0;
    for (const Listing& listing : listings) {
        std::vector<std::string> command{VR52LQ_CLI_PATH, "production-log"};
        command.insert(command.end(), listing.options.begin(), listing.options.end());
        const ChildUsage used = RunMeasured(command);
        failed += used.exitCode != 0 ? 1 : 0;
        std::printf("%-36s %6.2f s  %7.1f MB peak%s\n", listing.name, used.seconds,
                    static_cast<double>(used.peakKiB) / 1024.0, used.exitCode != 0 ? "  (failed)" : "");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return failed == 0 ? 0 : 1;
}
