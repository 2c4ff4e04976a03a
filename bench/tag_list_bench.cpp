// Upload and download of a full tag list (600 records, 75 blocks) against the
// simulated reader pacing its bytes at 19200 bit/s. Prints each transfer's time
// against the line time of every byte exchanged both ways (10 bits a byte),
// plus, for the download, the 500 ms rest after each block.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/frame_exchange.h"
#include "formats/tag_list_file.h"
#include "files/text_file.h"
#include "link/port_names.h"
#include "link/serial_link.h"
#include "link/trace.h"
#include "reader/tag_list_transfer.h"
#include "simulated_reader.h"
#include "text/hex_text.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kBaud = 19200;
constexpr double kRestMs = 500;

struct Figures {
    bool ok = false;
    double ms = 0;
    long bytes = 0;
};

// Builds the header and one line per record, so the result has records + 1 lines. The record index
// fills the last two bytes of the number: k = 599 is 0x257 and gives the bytes 9B 02 57.
std::vector<std::string> listLines(int records)
{
    std::vector<std::string> lines{"VR52LQ"};
    for (int k = 0; k < records; ++k) {
        std::string line = vr52lq::ByteToHex(0x9B) + vr52lq::ByteToHex(static_cast<uint8_t>(k >> 8)) +
                           vr52lq::ByteToHex(static_cast<uint8_t>(k)) + "*REGISTRO " + std::to_string(k);
        lines.push_back(line);
    }
    return lines;
}

// Every record came back as it went: same count, same 16 bytes each.
bool sameRecords(const std::vector<std::string>& sent, const std::vector<std::string>& got)
{
    if (sent.size() != got.size())
        return false;
    // Starts at 1 to pass over the header. Lines are compared as parsed records, so a difference
    // in text that yields the same record doesn't count.
    for (std::size_t i = 1; i < sent.size(); ++i)
        if (vr52lq::RecordFromLine(sent[i]) != vr52lq::RecordFromLine(got[i]))
            return false;
    return true;
}

// Runs one transfer with a trace sink that adds up the bytes written and read, and times it on the
// steady clock.
template <typename Transfer>
Figures measure(Transfer transfer)
{
    Figures figures;
    vr52lq::SetTraceSink([&](const vr52lq::TraceEvent& e) {
        if (e.kind == vr52lq::TraceKind::Write || e.kind == vr52lq::TraceKind::Read)
            figures.bytes += static_cast<long>(e.bytes.size());
    });
    const auto start = Clock::now();
    figures.ok = transfer();
    figures.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The sink holds a reference to the local figures, so it has to be removed before they go out
    // of scope.
    vr52lq::SetTraceSink(nullptr);
    return figures;
}

double lineMs(long bytes)
{
    // At 19200 bit/s, 1920 bytes take 1000 ms.
    return static_cast<double>(bytes) * 10 * 1000.0 / kBaud;
}

void print(const char* name, const Figures& f, double restMs)
{
    // The least time the transfer could take: line time plus rests. A ratio of 1.000 means nothing
    // was spent beyond it.
    const double bound = lineMs(f.bytes) + restMs;
    std::printf("%s: %s\n", name, f.ok ? "ok" : "FAILED");
    std::printf("  bytes on the line, both ways: %ld\n", f.bytes);
    std::printf("  line time:                    %.1f ms\n", lineMs(f.bytes));
    if (restMs > 0)
        std::printf("  mandated rests:               %.1f ms\n", restMs);
    std::printf("  total time:                   %.1f ms (ratio to bound %.3f, %.1f ms beyond)\n", f.ms,
                f.ms / bound, f.ms - bound);
}
} // namespace

// Exits with 0 when both transfers succeed and the records match, 1 when they don't, and 2 when
// the port can't be opened. The timings are printed but don't affect the result.
int main(int argc, char** argv)
{
    const int records = argc > 1 ? std::atoi(argv[1]) : 600;
    vr52sim::SimulatedReader sim({.paced = true, .baud = kBaud, .linkPath = {}});
    // The device and speed are set before the port is opened, with the same speed the simulator
    // paces at.
    vr52lq::SetPortDevice(1, sim.DevicePath());
    vr52lq::BaudRate = kBaud;
    vr52lq::HeadAddress = 0xAA;
    if (!vr52lq::OpenPortByNumber(1)) {
        std::fprintf(stderr, "%s\n", vr52lq::LastPortError().c_str());
        return 2;
    }

    // The process id keeps runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("tag_list_bench." + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string uploaded = (folder / "upload.txt").string();
    const std::string downloaded = (folder / "download.txt").string();
    const std::vector<std::string> lines = listLines(records);
    vr52lq::WriteTextLines(uploaded, lines);

    // The upload goes first, as it fills the reader with the list the download fetches back.
    const Figures up = measure([&] { return vr52lq::UploadTagList(0xB000, uploaded, vr52lq::byERR); });
    const Figures down = measure([&] { return vr52lq::DownloadTagList(downloaded, vr52lq::byERR); });
    vr52lq::ClosePortIfOpen();

    // Rounds up, so a part-filled block counts: 600 records make 75 blocks and 601 make 76.
    const int blocks = (records + 7) / 8;
    // A failed download is not read back. The comparison must come before the folder is removed.
    const bool same = down.ok && sameRecords(lines, vr52lq::ReadTextLines(downloaded));
    std::filesystem::remove_all(folder);

    std::printf("tag list of %d records (%d blocks) at %d bit/s\n", records, blocks, kBaud);
    print("upload", up, 0);
    // The rest after the last block is counted too: 75 blocks give 37500 ms.
    print("download", down, blocks * kRestMs);
    std::printf("download gave back %s\n", same ? "every record" : "NOT every record");
    return up.ok && down.ok && same ? 0 : 1;
}
