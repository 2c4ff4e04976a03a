#pragma once
// The races that must end with at most one tag per number, against whatever
// record the environment names (the local file or a server), each as it
// happens on a line: a station in a process of its own, stopped in the middle
// of its write, and the test as a second station.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <string>

#include "production_record.h"
#include "stopped_writer.h"

namespace record_scenarios {

using namespace vr52lq::record;

inline RecordSettings stationSettings(const std::string& station)
{
    RecordSettings chosen = RecordSettingsFromEnvironment();
    chosen.station = station;
    return chosen;
}

inline SerialRequest requestFor(int32_t serial) { return {"01", 2026, std::to_string(serial), serial}; }

inline vr52lq::SerialWriteReport verified(const std::string& id)
{
    return {vr52lq::SerialWriteOutcome::Verified, {"Tag gravado!!", "TAG lido!!", id}, 0, id, id};
}

// Seconds from the station's own UTC time to the record's clock.
inline long clockGap(const RecordEntry& entry)
{
    std::tm station{}, server{};
    if (!strptime(entry.utcTime.c_str(), "%Y-%m-%d %H:%M:%S", &station) ||
        !strptime(entry.serverTime.c_str(), "%Y-%m-%d %H:%M:%S", &server))
        return 0;
    return static_cast<long>(timegm(&server) - timegm(&station));
}

// Station A's clock runs 3 h behind (local time set under a UTC zone): its
// reservation must not look abandoned to station B, which asks for the same
// number while A's slow write goes on. Returns station A's record.
inline RecordEntry clockSkew(int32_t serial)
{
    StoppedWriter a("Estação A", serial, std::chrono::hours(-3));
    EXPECT_TRUE(a.Writing()) << a.Err();
    ProductionRecord b(stationSettings("Estação B"));
    const Reservation asked = b.Reserve(requestFor(serial), false);
    EXPECT_EQ(asked.kind, Reservation::Kind::Busy);
    EXPECT_EQ(b.Reserve(requestFor(serial), true).kind, Reservation::Kind::Busy) << "not even as a repeat";
    EXPECT_EQ(a.GoOn(), 0) << a.Out() << a.Err();
    const Reservation after = b.Reserve(requestFor(serial), false);
    EXPECT_EQ(after.kind, Reservation::Kind::AlreadyWritten);
    const auto entries = b.Latest({"", serial, std::nullopt});
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.back().station, "Estação A");
    EXPECT_EQ(entries.back().state, RecordState::Written);
    return entries.back();
}

// Station A stops after its write began; B may not take the number until a
// person releases it. When A comes back after all, its write is kept as a
// conflict that names both stations, and the number stays taken.
inline void stoppedThenReleased(int32_t serial, bool anotherTagTakesIt)
{
    StoppedWriter a("Estação A", serial);
    ASSERT_TRUE(a.Writing()) << a.Err();
    ProductionRecord b(stationSettings("Estação B"));
    ASSERT_EQ(b.Reserve(requestFor(serial), false).kind, Reservation::Kind::Busy);
    ASSERT_EQ(b.ReleaseReservation({serial, std::nullopt, "estação A parada há muito"}).kind,
              ReleaseResult::Kind::Released);
    if (anotherTagTakesIt) {
        const Reservation taken = b.Reserve(requestFor(serial), false);
        ASSERT_EQ(taken.kind, Reservation::Kind::Reserved);
        b.StartWrite(taken.id);
        EXPECT_FALSE(b.Finish(taken.id, verified("B")).conflict);
    }
    EXPECT_EQ(a.GoOn(), 1) << a.Out() << a.Err();
    EXPECT_NE(a.Out().find("conflito: Conflito no registro"), std::string::npos) << a.Out();
    EXPECT_NE(a.Out().find("(Estação A)"), std::string::npos) << a.Out();
    EXPECT_NE(a.Out().find("estação A parada há muito"), std::string::npos) << a.Out();
    EXPECT_EQ(a.Out().find("Estação B (") != std::string::npos, anotherTagTakesIt) << a.Out();

    const auto entries = b.Latest({"", serial, std::nullopt});
    ASSERT_EQ(entries.size(), anotherTagTakesIt ? 2u : 1u);
    EXPECT_TRUE(entries[0].conflict);
    EXPECT_EQ(entries[0].state, RecordState::Written);
    EXPECT_EQ(RecordFields(entries[0])[10], "conflito: gravado");
    EXPECT_EQ(entries.back().state, RecordState::Written);
    const Reservation later = ProductionRecord(stationSettings("Estação C")).Reserve(requestFor(serial), false);
    EXPECT_EQ(later.kind, Reservation::Kind::AlreadyWritten) << "the number is in a tag";
}

// Station A dies after its write began: nobody can know what the tag got.
// Any station of this machine that opens the record afterwards says so, and
// the number is handed out again only as an explicit repeat.
inline void killedWhileWriting(int32_t serial)
{
    StoppedWriter a("Estação A", serial);
    ASSERT_TRUE(a.Writing()) << a.Err();
    a.Kill();
    ProductionRecord b(stationSettings("Estação B"));
    const auto entries = b.Latest({"", serial, std::nullopt});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].state, RecordState::Unknown);
    EXPECT_EQ(RecordFields(entries[0])[10], "resultado desconhecido");
    const Reservation asked = b.Reserve(requestFor(serial), false);
    ASSERT_EQ(asked.kind, Reservation::Kind::AlreadyWritten);
    EXPECT_NE(AlreadyWrittenText(*asked.holder).find("resultado desconhecido"), std::string::npos);
    // Not even the same station resumes it on its own.
    EXPECT_EQ(ProductionRecord(stationSettings("Estação A")).Reserve(requestFor(serial), false).kind,
              Reservation::Kind::AlreadyWritten);
}

} // namespace record_scenarios
