// A station of its own for the record tests, run as a child process:
//   record_worker race STATION FIRST COUNT GO_FD
//     prints "pronto", waits until GO_FD reaches its end (every test process
//     lets go at once), then tries to write serial numbers FIRST..FIRST+COUNT-1
//     and prints "ganhou N" for each one it got;
//   record_worker hold STATION SERIAL
//     reserves SERIAL, prints "reservado", and waits to be killed;
//   record_worker write STATION SERIAL GO_FD
//     reserves SERIAL and starts its write, prints "gravando", waits until
//     GO_FD reaches its end (a station stopped between the write and its
//     outcome), then keeps the write as verified and prints "gravado", or the
//     conflict the record found ("conflito: ...", exit 1);
//   record_worker run STATION UNIT
//     begins a station run of UNIT, prints "em andamento", and waits to be
//     killed.
// The record comes from the environment, as the tool's does.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "production_record.h"
#include "record_error.h"
#include "run_record.h"

using namespace vr52lq;
using namespace vr52lq::record;

namespace {
SerialWriteReport verified(int32_t serial)
{
    const std::string id = "ID." + std::to_string(serial);
    return {SerialWriteOutcome::Verified, {"Tag gravado!!", "TAG lido!!", id + " - " + std::to_string(serial)}, 0, id,
            id};
}

SerialRequest request(int32_t serial) { return {"01", 2026, std::to_string(serial), serial}; }

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void waitForGo(int fd)
{
    char byte = 0;
    while (::read(fd, &byte, 1) > 0) {
    }
}

int race(ProductionRecord& record, int32_t first, int32_t count, int goFd)
{
    say("pronto");
    waitForGo(goFd);
    for (int32_t serial = first; serial < first + count; ++serial) {
        const Reservation reservation = record.Reserve(request(serial), false);
        if (reservation.kind != Reservation::Kind::Reserved)
            continue;
        record.StartWrite(reservation.id);
        record.Finish(reservation.id, verified(serial));
        say("ganhou " + std::to_string(serial));
    }
    return 0;
}

int hold(ProductionRecord& record, int32_t serial)
{
    if (record.Reserve(request(serial), false).kind != Reservation::Kind::Reserved)
        return 1;
    say("reservado");
    for (;;)
        ::pause();
}

int write(ProductionRecord& record, int32_t serial, int goFd)
{
    const Reservation reservation = record.Reserve(request(serial), false);
    if (reservation.kind != Reservation::Kind::Reserved)
        return 1;
    record.StartWrite(reservation.id);
    say("gravando");
    waitForGo(goFd);
    const FinishedWrite finished = record.Finish(reservation.id, verified(serial));
    if (finished.conflict) {
        say("conflito: " + *finished.conflict);
        return 1;
    }
    say("gravado");
    return 0;
}
int run(const RecordSettings& settings, const std::string& unit)
{
    RunRecord record(settings);
    record.Begin({unit, "Teste final", "hash", "Ana"});
    say("em andamento");
    for (;;)
        ::pause();
}
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "race" && argc == 6) || (mode == "hold" && argc == 4) || (mode == "write" && argc == 5) ||
          (mode == "run" && argc == 4))) {
        std::fprintf(stderr, "uso: record_worker race ESTAÇÃO PRIMEIRO QUANTOS FD | hold ESTAÇÃO SÉRIE | "
                             "write ESTAÇÃO SÉRIE FD | run ESTAÇÃO UNIDADE\n");
        return 64;
    }
    try {
        RecordSettings settings = RecordSettingsFromEnvironment();
        settings.station = argv[2];
        if (mode == "run")
            return run(settings, argv[3]);
        ProductionRecord record(settings);
        if (mode == "race")
            return race(record, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
        if (mode == "write")
            return write(record, std::atoi(argv[3]), std::atoi(argv[4]));
        return hold(record, std::atoi(argv[3]));
    } catch (const RecordError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
