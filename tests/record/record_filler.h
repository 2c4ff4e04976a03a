#pragma once
// A record of many written numbers made in one statement, for the tests and
// the benchmark of the listing: a year of a busy line in a second or two.
#include <chrono>
#include <string>

#include "record_database.h"
#include "record_file.h"

// Creates the record at `path` when it is missing and adds `rows` written
// numbers, serial 100001 onwards, on 2026-12-16 in week 05.
inline void FillRecord(const std::string& path, int rows)
{
    using namespace vr52lq::record;
    const auto db = OpenRecordFile(path, std::chrono::seconds(15));
    Transaction transaction(*db);
    db->Query("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST($1 AS INTEGER)) "
              "INSERT INTO production_record (utc_seconds, utc_time, local_time, station, pid, week, year, number, "
              "running, serial, written, read_back, outcome, state, is_repeat, claimed_serial, host, "
              "server_seconds, server_time) "
              "SELECT 1797411160 + i, '2026-12-16 12:12:40', '2026-12-16 09:12:40 -0300', 'linha1', 4242, '05', "
              "2026, printf('%03d', i), i, 100000 + i, '00.07.FE.E1', '00.07.FE.E1', 'Tag gravado!! TAG lido!!', "
              "'written', 0, 100000 + i, 'bancada', 1797411160 + i, '2026-12-16 12:12:40' FROM n",
              {std::to_string(rows)});
    transaction.Commit();
}
