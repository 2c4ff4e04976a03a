#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "production_record.h"
#include "temp_folder.h"

// Records of one "Gravar", made up for tests that need no tag.
inline vr52lq::SerialWriteReport MadeUpReport(vr52lq::SerialWriteOutcome outcome, const std::string& written,
                                              const std::string& readBack)
{
    return {outcome, {"linha", written + " - 0"}, 0, written, readBack};
}

inline vr52lq::record::SerialRequest RequestFor(int32_t serial, const std::string& week = "05",
                                                const std::string& number = "001")
{
    return {week, 2026, number, serial};
}

// Points the record of this process, and of the programs it runs, at a fresh
// SQLite file in the test's own folder.
class RecordFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::unsetenv("VR52LQ_RECORD_URL");
        ::setenv("VR52LQ_RECORD_PATH", path().c_str(), 1);
        ::setenv("VR52LQ_STATION", "Estação de teste", 1);
        // The station's memory of its record is the test's own too.
        ::setenv("VR52LQ_STATION_FILE", folder_.path("estacao.ini").c_str(), 1);
    }

    std::string path() const { return folder_.path("registro.sqlite"); }

    vr52lq::record::RecordSettings settings(const std::string& station = "Estação de teste") const
    {
        vr52lq::record::RecordSettings chosen = vr52lq::record::RecordSettingsFromEnvironment();
        chosen.station = station;
        return chosen;
    }

    TempFolder folder_;
};
