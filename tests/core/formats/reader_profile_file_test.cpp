/*
 * Checks the text form of a reader profile, made of [section] and key=value lines that carry
 * settings, a tag list and keys the parser does not know. Most tests build the lines in memory and
 * give them to ParseProfileLines, which returns an empty string on success and a Portuguese reason
 * otherwise. The rest go through a real file, where encoding, line endings and missing files
 * matter. The writer is compared with literal lines first, and its output is then parsed back into
 * an equal profile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "formats/reader_profile_file.h"
#include "files/text_file.h"
#include "temp_folder.h"
#include "text/messages.h"

using vr52lq::ReaderProfile;
using Lines = std::vector<std::string>;

namespace {

// Lays the tag out high byte first, so 0x9BEA85 becomes 9B EA 85, and the description after it.
// The description must not pass 13 bytes: the copy does not check where the record ends.
vr52lq::TagRecord Record(uint32_t tag, const std::string& description)
{
    vr52lq::TagRecord record{};
    record[0] = static_cast<uint8_t>(tag >> 16);
    record[1] = static_cast<uint8_t>(tag >> 8);
    record[2] = static_cast<uint8_t>(tag);
    // The blanks go in before the copy, so whatever the description does not cover stays padded.
    std::fill(record.begin() + 3, record.end(), ' ');
    std::copy(description.begin(), description.end(), record.begin() + 3);
    return record;
}

// Sets each setting and the list, so the written form can be compared in full. The unknown entries
// fall into two known sections and one unknown section; their line is 0 because they came from no
// file.
ReaderProfile FullProfile()
{
    ReaderProfile profile;
    profile.savedAt = "2026-12-16 09:12:40 -0300";
    profile.port = "COM 1 (/dev/ttyUSB0)";
    profile.serialNumber = "123456";
    profile.settings = {.headAddress = 0x81,
                        .protocol = 0,
                        .sendAlways = true,
                        .facilityCode = 0x3C,
                        .readTimeoutS = 45,
                        .supplyDelayMs = 300,
                        .relayTimeMs = 750};
    profile.list = vr52lq::ProfileList{0xB000, {Record(0x9BEA85, "Port\xE3o norte"), Record(0x000001, "")}};
    profile.unknown = {{"Perfil VR52LQ", "operador", "Jos\xE9", 0},
                       {"Ajustes", "brilho", "3", 0},
                       {"Obra", "cliente", "ACME", 0}};
    return profile;
}

// The lines of a profile with the [Ajustes] and [Lista] sections given.
Lines Profile(const Lines& settings, const Lines& list = {})
{
    Lines lines{"[Perfil VR52LQ]", "formato=1", "[Ajustes]"};
    lines.insert(lines.end(), settings.begin(), settings.end());
    // An empty list leaves the section out altogether, so this helper cannot make a [Lista] with
    // nothing in it.
    if (!list.empty()) {
        lines.push_back("[Lista]");
        lines.insert(lines.end(), list.begin(), list.end());
    }
    return lines;
}

} // namespace

TEST(ReaderProfileFile, WritesEveryPartReadablyAndReadsItBackTheSame)
{
    const ReaderProfile profile = FullProfile();
    const Lines lines = vr52lq::ProfileFileLines(profile);
    // Unknown keys follow the known ones of their section, and an unknown section comes last.
    // Descriptions are padded to 13: "Portão norte" has 12 characters and gets one blank, and the
    // empty one gets 13.
    const Lines expected = {"[Perfil VR52LQ]",
                            "formato=1",
                            "salvo_em=2026-12-16 09:12:40 -0300",
                            "porta=COM 1 (/dev/ttyUSB0)",
                            "numero_de_serie=123456",
                            "operador=Jos\xE9",
                            "",
                            "[Ajustes]",
                            "cabeca=$81",
                            "protocolo=Padr\xE3o",
                            "enviar_o_tempo_todo=sim",
                            "facility_code=$3C",
                            "timeout_de_leitura_s=45",
                            "delay_fonte_24v_ms=300",
                            "tempo_do_rele_ms=750",
                            "brilho=3",
                            "",
                            "[Lista]",
                            "endereco=$B000",
                            "registros=2",
                            "9BEA85*Port\xE3o norte ",
                            "000001*             ",
                            "",
                            "[Obra]",
                            "cliente=ACME"};
    EXPECT_EQ(lines, expected);

    ReaderProfile read;
    ASSERT_EQ(vr52lq::ParseProfileLines(lines, read), "");
    // Parsing stamps each unknown entry with its line, here 6, 16 and 25, while the original holds
    // 0. Without clearing them the profiles would differ.
    for (auto& entry : read.unknown)
        entry.line = 0;
    EXPECT_EQ(read, profile);
}

TEST(ReaderProfileFile, FileIsWindows1252WithCrLfWrittenWhole)
{
    TempFolder folder;
    const std::string path = folder.path("perfil.txt");
    vr52lq::WriteProfileFile(path, FullProfile());
    // Raw bytes are checked because reading the file back would hide a UTF-8 file or bare LF
    // endings, both of which the reader accepts.
    const std::string bytes = FileContents(path);
    EXPECT_NE(bytes.find("protocolo=Padr\xE3o\r\n"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    ReaderProfile read;
    EXPECT_EQ(vr52lq::ReadProfileFile(path, read), "");
    // The unknown entries now carry line numbers, so the parts are compared instead of the whole
    // profile.
    EXPECT_EQ(read.settings, FullProfile().settings);
    EXPECT_EQ(read.list, FullProfile().list);
}

// What a person may type: either case, a "$" or not, names or numbers,
// comments, short descriptions, blanks an editor left after the 13th.
TEST(ReaderProfileFile, TakesWhatAPersonMayWrite)
{
    // Head and facility code are hexadecimal even without the "$", so 82 means 0x82 and ff means
    // 0xFF. "Treze letras!" fills all 13 places, and the four blanks after it are dropped instead
    // of refused as too long.
    const Lines lines = Profile({"; lido do leitor da portaria", "  cabeca = 82  ", "protocolo=2",
                                 "enviar_o_tempo_todo=nao", "facility_code=ff", "# fim"},
                                {"endereco=b000", "registros=2", "9bea85*Curta", "000001*Treze letras!    "});
    ReaderProfile read;
    ASSERT_EQ(vr52lq::ParseProfileLines(lines, read), "");
    EXPECT_EQ(read.settings.headAddress, 0x82);
    EXPECT_EQ(read.settings.protocol, 2);
    EXPECT_EQ(read.settings.sendAlways, false);
    EXPECT_EQ(read.settings.facilityCode, 0xFF);
    EXPECT_FALSE(read.settings.readTimeoutS.has_value()) << "a setting left out stays out";
    ReaderProfile half;
    // The protocol may be given by name: this one stands for 1, as the number 2 above stands for
    // itself. It is accepted without enviar_o_tempo_todo, which stays unset instead of taking a
    // default.
    ASSERT_EQ(vr52lq::ParseProfileLines(Profile({"protocolo=VR52LQ"}), half), "");
    EXPECT_EQ(half.settings.protocol, 1);
    EXPECT_FALSE(half.settings.sendAlways.has_value()) << "kept as the reader holds it";
    ASSERT_TRUE(read.list.has_value());
    EXPECT_EQ(read.list->address, 0xB000);
    EXPECT_EQ(read.list->records, (std::vector{Record(0x9BEA85, "Curta"), Record(0x000001, "Treze letras!")}));
}

TEST(ReaderProfileFile, RefusesWhatTheReaderCannotTakeNamingTheLine)
{
    using vr52lq::msg::kDelayNotMultiple;
    // Each reason is a fragment of the message, with the line number where that matters. Some
    // values sit just past an edge: 64000 ms is 256 steps of 250, one more than a byte holds, and
    // from $FFF0 to the end of a 64 KB memory there are 16 bytes, room for one record. A list cut
    // short is reported at its registros line, where the count was promised.
    const struct {
        const char* what;
        Lines lines;
        std::string reason;
    } cases[] = {
        {"not a profile", {"VR52LQ", "9BEA85*AAA"}, "O arquivo não é um perfil do leitor"},
        {"saved as UTF-8", {"\xEF\xBB\xBF[Perfil VR52LQ]"}, "gravado em UTF-8"},
        {"newer format", {"[Perfil VR52LQ]", "formato=2"}, "Linha 2: formato=2: esta versão"},
        {"head outside $80..$83", Profile({"cabeca=$85"}),
         "Linha 4: cabeca=$85: a cabeça deve ser $80, $81, $82 ou $83."},
        {"facility not a byte", Profile({"facility_code=$3G"}), "Linha 4: facility_code=$3G: o facility code"},
        {"protocol unknown", Profile({"protocolo=3", "enviar_o_tempo_todo=sim"}), "Linha 4: protocolo=3:"},
        {"flag neither yes nor no", Profile({"protocolo=1", "enviar_o_tempo_todo=talvez"}), "deve ser sim ou não"},
        {"timeout over a byte", Profile({"timeout_de_leitura_s=256"}), "Valor deve estar entre 0 e 255!!"},
        {"delay not a multiple", Profile({"delay_fonte_24v_ms=150"}), kDelayNotMultiple},
        {"delay over 2000", Profile({"delay_fonte_24v_ms=2100"}), "Valor deve ser menor ou igual a 2000!!"},
        {"relay not a multiple", Profile({"tempo_do_rele_ms=260"}), "múltiplo de 250 ms, de 250 a 63750"},
        {"relay of nothing", Profile({"tempo_do_rele_ms=0"}), "múltiplo de 250 ms"},
        {"relay over a byte", Profile({"tempo_do_rele_ms=64000"}), "múltiplo de 250 ms"},
        {"key given twice", Profile({"cabeca=80", "cabeca=81"}), "Linha 5: cabeca=81: a chave aparece duas vezes"},
        {"line without =", Profile({"cabeca"}), "Linha 4: esperava chave=valor"},
        {"section given twice", {"[Perfil VR52LQ]", "[Ajustes]", "[Ajustes]"}, "Linha 3: a seção [Ajustes]"},
        {"list cut short", Profile({}, {"endereco=$B000", "registros=3", "9BEA85*A", "9BEA86*B"}),
         "Linha 6: registros=3: a lista acaba no fim do arquivo com 2 dos 3 registros."},
        {"record not a record", Profile({}, {"endereco=$B000", "registros=2", "9BEA85*A", "9BEA8G*B"}),
         "Linha 8: registro 2 da lista: deve começar com seis dígitos hexadecimais"},
        {"record without its star", Profile({}, {"endereco=$B000", "registros=1", "9BEA85 A"}),
         "Linha 7: registro 1 da lista"},
        {"description too long", Profile({}, {"endereco=$B000", "registros=1", "9BEA85*Catorze letras"}),
         "a descrição tem mais de 13 caracteres"},
        {"list past the memory", Profile({}, {"endereco=$FFF0", "registros=2", "9BEA85*A", "9BEA86*B"}),
         "A lista de 2 registros não cabe na memória do leitor a partir do endereço $FFF0 (cabem 1)."},
        {"list without its address", Profile({}, {"registros=0"}), "deve ter endereco e registros"},
    };
    for (const auto& c : cases) {
        // A new profile for each case, so nothing parsed from one can affect the next.
        ReaderProfile read;
        const std::string reason = vr52lq::ParseProfileLines(c.lines, read);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
}

// A profile a person saved again from a modern editor is read as the list
// files are: its UTF-8 comes in as Windows-1252, with or without the mark.
TEST(ReaderProfileFile, AFileSavedAsUtf8IsReadAsItsWindows1252)
{
    TempFolder folder;
    // Runs once without and once with the UTF-8 mark. ParseProfileLines refuses a line that still
    // carries the mark, so this passes only if ReadProfileFile converts the text before parsing
    // it.
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        std::ofstream(folder.path("perfil.txt"), std::ios::binary)
            << mark << "[Perfil VR52LQ]\r\nformato=1\r\n[Ajustes]\r\nprotocolo=VR52LQ com confirma\xC3\xA7\xC3\xA3o\r\n"
            << "enviar_o_tempo_todo=n\xC3\xA3o\r\n[Lista]\r\nendereco=$B000\r\nregistros=1\r\n"
            << "9BEA85*Port\xC3\xA3o norte\r\n";
        ReaderProfile read;
        // The size printed on failure is 0 or 3 and tells which of the two runs failed.
        ASSERT_EQ(vr52lq::ReadProfileFile(folder.path("perfil.txt"), read), "") << mark.size();
        EXPECT_EQ(read.settings.protocol, 2);
        EXPECT_EQ(read.settings.sendAlways, false);
        ASSERT_TRUE(read.list.has_value());
        EXPECT_EQ(read.list->records, std::vector{Record(0x9BEA85, "Port\xE3o norte")});
    }
}

TEST(ReaderProfileFile, UnknownKeysAreKeptWithTheirLine)
{
    ReaderProfile read;
    ASSERT_EQ(vr52lq::ParseProfileLines(Profile({"cabeca=80", "brilho=3"}), read), "");
    ASSERT_EQ(read.unknown.size(), 1u);
    EXPECT_EQ(read.unknown[0], (vr52lq::ProfileUnknownEntry{"Ajustes", "brilho", "3", 5}));
    // Writing the parsed profile again must bring the unknown key back, or saving a file would
    // lose what another program or person put there.
    const Lines again = vr52lq::ProfileFileLines(read);
    EXPECT_NE(std::find(again.begin(), again.end(), "brilho=3"), again.end());
}

// These refusals come back as text, not as exceptions. The last file is a valid tag list, which
// shows that being readable text is not enough: its first line is not the profile's section.
TEST(ReaderProfileFile, FilesThatAreNoProfile)
{
    TempFolder folder;
    ReaderProfile read;
    EXPECT_EQ(vr52lq::ReadProfileFile(folder.path("nada.txt"), read),
              "O arquivo " + folder.path("nada.txt") + " não existe.");
    EXPECT_EQ(vr52lq::ReadProfileFile(folder.dir().string(), read),
              folder.dir().string() + " não é um arquivo comum.");
    vr52lq::WriteTextLines(folder.path("lista.txt"), {"VR52LQ", "9BEA85*AAA"});
    EXPECT_NE(vr52lq::ReadProfileFile(folder.path("lista.txt"), read).find("não é um perfil do leitor"),
              std::string::npos);
}
