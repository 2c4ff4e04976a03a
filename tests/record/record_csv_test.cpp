/*
 * Turns made-up record entries into semicolon-separated text and compares the result byte for
 * byte. The tests start from the same failed write and change only the fields they are about.
 * RecordCsvLines gives the header first and then a line for each entry, and the export test takes
 * those lines as the expected content of the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record_csv.h"
#include "temp_folder.h"

using namespace vr52lq::record;

namespace {

// Conflict, repeat and release fields are left unset, so a line built from this entry has "não"
// for the repeat and ends in an empty release field.
RecordEntry entryWith(const std::string& station, const std::string& outcome)
{
    RecordEntry entry;
    entry.localTime = "2026-12-16 09:12:40 -0300";
    entry.utcTime = "2026-12-16 12:12:40";
    entry.station = station;
    entry.week = "05";
    entry.year = 2026;
    entry.number = "-005";
    entry.serial = -526005;
    entry.written = "00.08.06.B1";
    entry.readBack = "01.02.03.04";
    entry.outcome = outcome;
    entry.state = RecordState::Failed;
    entry.serverTime = "2026-12-16 12:12:41";
    return entry;
}

// Everything after the fixed leading fields: station, week, year, number, serial.
std::string fieldsFromStation(const std::string& line) { return line.substr(line.find(";", 27) + 1); }

TEST(RecordCsv, TextsKeepTheirAccentsAsWindows1252AndStayTextInASpreadsheet)
{
    // A leading "=" or "@" gets an apostrophe, yet -005 and -526005 stay bare. A semicolon or
    // quote puts the field in quotes, with inner quotes doubled. Letters outside Windows-1252
    // become "?", so "Łódź €" gives ?, F3, d, ?, space, 80. That literal is split after \xF3
    // because the "d" would otherwise be read as another hex digit.
    const struct {
        const char* station;
        const char* outcome;
        const char* expected; // from the station on
    } cases[] = {
        {"Estação Três", "Tag gravado!! Gravação inválida!!",
         "Esta\xE7\xE3o Tr\xEAs;05;2026;-005;-526005;00.08.06.B1;01.02.03.04;"
         "Tag gravado!! Grava\xE7\xE3o inv\xE1lida!!;falhou;n\xE3o;2026-12-16 12:12:41;"},
        {"=SOMA(A1)", "a;b", "'=SOMA(A1);05;2026;-005;-526005;00.08.06.B1;01.02.03.04;\"a;b\";falhou;n\xE3o;2026-12-16 12:12:41;"},
        {"linha \"1\"", "@x", "\"linha \"\"1\"\"\";05;2026;-005;-526005;00.08.06.B1;01.02.03.04;'@x;falhou;n\xE3o;2026-12-16 12:12:41;"},
        {"Łódź €", "ok", "?\xF3" "d? \x80;05;2026;-005;-526005;00.08.06.B1;01.02.03.04;ok;falhou;n\xE3o;2026-12-16 12:12:41;"},
    };
    for (const auto& c : cases) {
        const auto lines = RecordCsvLines({entryWith(c.station, c.outcome)});
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Data e hora;Data e hora (UTC);Esta\xE7\xE3o;Semana;Ano;N\xFAmero;N\xFAmero de s\xE9rie;"
                            "ID gravado;ID lido;Resultado;Situa\xE7\xE3o;Repeti\xE7\xE3o;"
                            "Data e hora no servidor (UTC);Libera\xE7\xE3o");
        EXPECT_TRUE(lines[1].starts_with("2026-12-16 09:12:40 -0300;2026-12-16 12:12:40;")) << lines[1];
        EXPECT_EQ(fieldsFromStation(lines[1]), c.expected) << c.station;
    }
}

TEST(RecordCsv, AReleaseSaysWhoWhenAndWhyAndAConflictIsMarked)
{
    // The conflict mark goes in front of the state's own text, so Written gives "conflito:
    // gravado".
    RecordEntry entry = entryWith("Linha 1", "Tag gravado!! TAG lido!!");
    entry.state = RecordState::Written;
    entry.conflict = true;
    entry.releasedBy = "ana (Linha 2)";
    entry.releasedTime = "2026-12-16 12:20:00";
    entry.releaseReason = "estação parada";
    const auto lines = RecordCsvLines({entry});
    EXPECT_TRUE(lines[1].ends_with(";conflito: gravado;n\xE3o;2026-12-16 12:12:41;"
                                   "por ana (Linha 2) em 2026-12-16 12:20:00 UTC: esta\xE7\xE3o parada"))
        << lines[1];
}

TEST(RecordCsv, ExportWritesTheWholeFileWithCrLf)
{
    TempFolder folder;
    const std::string path = folder.path("registro.csv");
    ExportRecordCsv(path, {entryWith("A", "x"), entryWith("B", "y")});
    const std::string bytes = FileContents(path);
    // The expected lines come from RecordCsvLines itself, so this test pins only what the export
    // adds: a CR LF after each line, the last one included.
    const auto lines = RecordCsvLines({entryWith("A", "x"), entryWith("B", "y")});
    EXPECT_EQ(bytes, lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n");
}

} // namespace
