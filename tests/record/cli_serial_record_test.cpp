#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "child_usage.h"
#include "cli_fixture.h"
#include "production_record.h"
#include "record_filler.h"
#include "temp_folder.h"

namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// The serial number the tool writes for week 05 and `running` this year.
std::string serialOf(const std::string& running)
{
    const std::time_t now = std::time(nullptr);
    const int year = std::localtime(&now)->tm_year + 1900;
    const std::string yy = std::to_string(year % 100);
    return std::to_string(std::stoi("05" + std::string(yy.size() < 2 ? "0" : "") + yy + running));
}

std::string number(int n)
{
    std::string text = std::to_string(n);
    return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
}

class CliRecord : public CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        ::unsetenv("VR52LQ_RECORD_URL");
        ::setenv("VR52LQ_RECORD_PATH", folder_.path("registro.sqlite").c_str(), 1);
        ::setenv("VR52LQ_STATION", "Estação 1", 1);
        ::setenv("VR52LQ_STATION_FILE", folder_.path("estacao.ini").c_str(), 1);
    }
    TempFolder folder_;
};

TEST_F(CliRecord, HundredTagsLeaveHundredRecordsAndASecondRunIsRefused)
{
    for (int n = 1; n <= 100; ++n) {
        const CliResult run = cli({"serial-number", "07", number(n)});
        ASSERT_EQ(run.exitCode, 0) << n << run.err;
    }
    const CliResult csv = cli({"production-log", "--csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const auto records = lines(csv.out);
    ASSERT_EQ(records.size(), 101u); // and the header
    EXPECT_TRUE(records[0].starts_with("Data e hora;Data e hora (UTC);Esta\xE7\xE3o;Semana;")) << records[0];
    EXPECT_NE(records[100].find(";Esta\xE7\xE3o 1;07;"), std::string::npos) << records[100];
    EXPECT_NE(records[100].find(";100;"), std::string::npos) << records[100];
    EXPECT_NE(records[100].find(";Tag gravado!! TAG lido!!;gravado;n\xE3o;"), std::string::npos) << records[100];
    EXPECT_TRUE(records[100].ends_with(";\r")) << records[100]; // the record's own time, and no release

    const std::size_t sent = sim().Requests().size();
    for (int n = 1; n <= 100; ++n) {
        const CliResult run = cli({"serial-number", "07", number(n)});
        ASSERT_EQ(run.exitCode, 64) << n;
        ASSERT_NE(run.err.find("já gravado em"), std::string::npos) << run.err;
    }
    EXPECT_EQ(sim().Requests().size(), sent); // nothing went to the tag
    EXPECT_EQ(lines(cli({"next-free", "07"}).out), std::vector<std::string>{"101"});
}

TEST_F(CliRecord, ARepeatGoesAheadOnlyWhenAskedAndIsListedAsOne)
{
    ASSERT_EQ(cli({"serial-number", "05", "001"}).exitCode, 0);
    const CliResult refused = cli({"serial-number", "05", "001"});
    EXPECT_EQ(refused.exitCode, 64);
    EXPECT_NE(refused.err.find("(Estação 1). Use --allow-repeat"), std::string::npos) << refused.err;

    const CliResult repeat = cli({"serial-number", "--allow-repeat", "--station", "Estação 2", "05", "001"});
    EXPECT_EQ(repeat.exitCode, 0) << repeat.err;
    EXPECT_NE(repeat.err.find("Repetição registrada."), std::string::npos) << repeat.err;

    const auto list = lines(cli({"production-log"}).out);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NE(list[1].find("| Estação 1 | 05 | "), std::string::npos) << list[1];
    EXPECT_NE(list[1].find("| Tag gravado!! TAG lido!! | gravado | não | "), std::string::npos) << list[1];
    EXPECT_NE(list[2].find("| Estação 2 |"), std::string::npos) << list[2];
    EXPECT_NE(list[2].find("| gravado | sim | "), std::string::npos) << list[2];
}

TEST_F(CliRecord, LogFiltersAndBadArgumentsAreRefused)
{
    ASSERT_EQ(cli({"serial-number", "05", "001"}).exitCode, 0);
    EXPECT_EQ(lines(cli({"production-log", "--since", "9999-12-31"}).out).size(), 1u);
    EXPECT_EQ(lines(cli({"production-log", "--since", "2000-01-01", "--last", "5"}).out).size(), 2u);
    for (const auto& bad : std::vector<std::vector<std::string>>{{"production-log", "--since", "ontem"},
                                                                 {"production-log", "--since", "2026-13-45"},
                                                                 {"production-log", "--since", "2026-02-29"},
                                                                 {"production-log", "--since", "2026-04-31"},
                                                                 {"production-log", "--since", "2026-00-10"},
                                                                 {"production-log", "--last", "0"},
                                                                 {"production-log", "--since"},
                                                                 {"next-free"},
                                                                 {"serial-number", "--station", "05", "001"},
                                                                 {"release-serial", "526001"},
                                                                 {"release-serial", "526001", "--reason", " "},
                                                                 {"release-serial", "x", "--reason", "ok"}})
        EXPECT_EQ(cli(bad).exitCode, 64) << bad[0] << " " << bad[1] << " " << bad.back();
    EXPECT_EQ(cli({"production-log", "--since", "2024-02-29"}).exitCode, 0);
}

// A week outside 01-53 would go into the tag for good ("-0" gives
// FF.FF.9A.6F, "54" 5426001): refused before anything is reserved or sent.
TEST_F(CliRecord, AWeekOutsideTheYearIsRefusedBeforeAnythingIsReservedOrSent)
{
    for (const char* week : {"00", "0", "-0", "54", "99", "+5"}) {
        const CliResult run = cli({"serial-number", week, "001"});
        EXPECT_EQ(run.exitCode, 64) << week;
        EXPECT_NE(run.err.find("Semana inválida: deve ser de 01 a 53."), std::string::npos) << week << run.err;
        const CliResult next = cli({"next-free", week});
        EXPECT_EQ(next.exitCode, 64) << week;
        EXPECT_EQ(next.out, "") << week;
    }
    EXPECT_TRUE(sim().Requests().empty());
    EXPECT_EQ(lines(cli({"production-log"}).out).size(), 1u) << "nothing reserved";
    for (const char* week : {"01", "5", "53"})
        EXPECT_EQ(cli({"serial-number", week, "001"}).exitCode, 0) << week;
}

// A line break in a station's name or a release's reason would split a row
// of the listing into two, the second one made up; a name of any length
// would go into every record and into the server's connection.
TEST_F(CliRecord, StationNamesAndReasonsThatWouldSplitTheListingAreRefused)
{
    ASSERT_EQ(cli({"serial-number", "05", "001"}).exitCode, 0);
    const std::size_t sent = sim().Requests().size();
    for (const std::string& station : {std::string("Linha\n1"), std::string("Linha\t1"), std::string(65, 'L'),
                                       std::string(100000, 'L')}) {
        const CliResult run = cli({"serial-number", "--station", station, "05", "002"});
        EXPECT_EQ(run.exitCode, 1) << station.size();
        EXPECT_NE(run.err.find("o nome da estação tem"), std::string::npos) << run.err.substr(0, 300);
    }
    EXPECT_EQ(cli({"serial-number", "--station", std::string(64, 'L'), "05", "002"}).exitCode, 0);
    EXPECT_EQ(sim().Requests().size(), sent + 2) << "only the station of 64 characters wrote (write, read back)";

    sim().SetFault(vr52sim::Fault::Silence);
    ASSERT_EQ(cli({"serial-number", "05", "003"}).exitCode, 1);
    sim().SetFault(vr52sim::Fault::None);
    const std::string planted = "conferido\n2026-01-01 | falsa | 05 | 26 | 004 | 526004";
    const CliResult reason = cli({"release-serial", serialOf("003"), "--reason", planted});
    EXPECT_EQ(reason.exitCode, 1);
    EXPECT_NE(reason.err.find("não pode ter quebras de linha"), std::string::npos) << reason.err;
    const auto list = lines(cli({"production-log"}).out);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_NE(list[3].find("| resultado desconhecido |"), std::string::npos) << list[3];
}

// Each row goes to the output as it is read: a listing of the whole record
// takes the memory of a listing of one row (gathered whole, it took about
// 2 KB a row, 100 MB here).
TEST_F(CliRecord, AListingOfTheWholeRecordTakesNoMoreMemoryThanOneRow)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer keeps freed memory aside: its peak says nothing of the listing";
#endif
    const int rows = 50000;
    FillRecord(folder_.path("registro.sqlite"), rows);
    const ChildUsage one = RunMeasured({VR52LQ_CLI_PATH, "production-log", "--last", "1"});
    ASSERT_EQ(one.exitCode, 0);
    for (const auto& options : std::vector<std::vector<std::string>>{{}, {"--csv"}}) {
        std::vector<std::string> argv{VR52LQ_CLI_PATH, "production-log"};
        argv.insert(argv.end(), options.begin(), options.end());
        const ChildUsage all = RunMeasured(argv);
        EXPECT_EQ(all.exitCode, 0) << argv.back();
        EXPECT_LT(all.peakKiB - one.peakKiB, 20 * 1024) << argv.back() << ": " << all.peakKiB << " KiB for "
                                                        << rows << " rows, " << one.peakKiB << " KiB for one";
    }
    const auto csv = cli({"production-log", "--csv", "--since", "2026-12-01"});
    const auto listed = lines(csv.out);
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(rows) + 1);
    EXPECT_NE(listed[1].find(";100001;"), std::string::npos) << listed[1]; // oldest first
    EXPECT_NE(listed.back().find(";150000;"), std::string::npos) << listed.back();
    EXPECT_EQ(lines(cli({"production-log", "--last", "2"}).out).size(), 3u);
}

TEST_F(CliRecord, ARecordThatCannotBeOpenedStopsTheWriteBeforeAnythingIsSent)
{
    ::setenv("VR52LQ_RECORD_PATH", (folder_.path("nenhum") + "/registro.sqlite").c_str(), 1);
    std::FILE* plain = std::fopen(folder_.path("nenhum").c_str(), "w");
    ASSERT_NE(plain, nullptr);
    std::fclose(plain);
    const CliResult run = cli({"serial-number", "05", "001"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Registro de produção"), std::string::npos) << run.err;
    EXPECT_TRUE(sim().Requests().empty());
}

// The rule of a numbering line: a number whose fate nobody knows is never
// handed out again on its own; a person releases it after checking the tag.
TEST_F(CliRecord, ATagThatDoesNotAnswerLeavesItsNumberUnknownUntilAPersonReleasesIt)
{
    const std::string serial = serialOf("001");
    sim().SetFault(vr52sim::Fault::Silence);
    const CliResult silent = cli({"serial-number", "05", "001"});
    EXPECT_EQ(silent.exitCode, 1);
    EXPECT_NE(silent.err.find("pode ter sido gravado"), std::string::npos) << silent.err;
    sim().SetFault(vr52sim::Fault::None);
    auto list = lines(cli({"production-log"}).out);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(list[1].find("| resultado desconhecido | não | "), std::string::npos) << list[1];
    EXPECT_EQ(lines(cli({"next-free", "05"}).out), std::vector<std::string>{"002"});

    const std::size_t sent = sim().Requests().size();
    const CliResult refused = cli({"serial-number", "05", "001"});
    EXPECT_EQ(refused.exitCode, 64);
    EXPECT_NE(refused.err.find("com resultado desconhecido"), std::string::npos) << refused.err;
    EXPECT_EQ(sim().Requests().size(), sent);

    const CliResult released = cli({"release-serial", serial, "--reason", "tag conferido: sem número"});
    EXPECT_EQ(released.exitCode, 0) << released.err;
    EXPECT_NE(released.out.find("liberada (estava resultado desconhecido, Estação 1"), std::string::npos)
        << released.out;
    EXPECT_EQ(cli({"release-serial", serial, "--reason", "de novo"}).exitCode, 64) << "nothing left to release";
    ASSERT_EQ(cli({"serial-number", "05", "001"}).exitCode, 0);
    const CliResult again = cli({"release-serial", serial, "--reason", "engano"});
    EXPECT_EQ(again.exitCode, 64);
    EXPECT_NE(again.err.find("está gravado"), std::string::npos) << again.err;

    list = lines(cli({"production-log"}).out);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NE(list[1].find("| reserva liberada | não | "), std::string::npos) << list[1];
    EXPECT_NE(list[1].find("(Estação 1) em "), std::string::npos) << list[1];
    EXPECT_TRUE(list[1].ends_with(" UTC: tag conferido: sem número")) << list[1];
    EXPECT_NE(list[2].find("| gravado | não | "), std::string::npos) << list[2];
}

// The factory ID a tag holds once `serial` is written into it.
std::array<uint8_t, 4> idOf(const std::string& serial)
{
    const auto bits = static_cast<uint32_t>(std::stoi(serial));
    return {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits)};
}

class CliSettle : public CliRecord {
protected:
    // A write of week 05 and `running` whose reply never came.
    void loseOutcome(const std::string& running)
    {
        sim().SetFault(vr52sim::Fault::Silence);
        ASSERT_EQ(cli({"serial-number", "05", running}).exitCode, 1);
        sim().SetFault(vr52sim::Fault::None);
    }

    // The tag before the reader: the factory ID it holds, and whether it answers.
    void tagHolds(const std::array<uint8_t, 4>& id, bool answers = true)
    {
        vr52sim::ActiveTagState tag;
        tag.factoryId = id;
        tag.answerErro = !answers;
        sim().setActiveTag(tag);
    }

    std::string row(const std::string& serial)
    {
        const auto listed = lines(cli({"production-log", "--serial", serial}).out);
        return listed.size() == 2 ? listed[1] : "rows: " + std::to_string(listed.size());
    }
};

// The lost outcome is settled by what the tag holds, read back: its number,
// another number, or no answer at all.
TEST_F(CliSettle, ALostOutcomeIsSettledOnlyByWhatTheTagReadsBack)
{
    ::setenv("USER", "tecnico", 1);
    for (const char* running : {"001", "002", "003"})
        loseOutcome(running);

    tagHolds(idOf(serialOf("001")));
    const CliResult holds = cli({"settle-serial", serialOf("001")});
    EXPECT_EQ(holds.exitCode, 0) << holds.err;
    EXPECT_NE(holds.out.find("TAG lido!!"), std::string::npos) << holds.out;
    EXPECT_NE(holds.out.find("fica gravado no registro (conferido por "), std::string::npos) << holds.out;
    EXPECT_NE(row(serialOf("001")).find("| gravado | não | "), std::string::npos) << row(serialOf("001"));
    EXPECT_NE(row(serialOf("001")).find("Conferido no tag por "), std::string::npos) << row(serialOf("001"));
    EXPECT_NE(row(serialOf("001")).find("(Estação 1) em "), std::string::npos) << row(serialOf("001"));
    EXPECT_EQ(cli({"serial-number", "05", "001"}).exitCode, 64) << "still taken, now as written";

    tagHolds({0x00, 0x00, 0x00, 0x00});
    const CliResult other = cli({"settle-serial", serialOf("002")});
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_NE(other.out.find("o tag tem outro número (00.00.00.00 - 0)"), std::string::npos) << other.out;
    EXPECT_NE(other.out.find("fica como falhou no registro e está livre de novo"), std::string::npos) << other.out;
    EXPECT_NE(row(serialOf("002")).find("| 00.00.00.00 | "), std::string::npos) << row(serialOf("002"));
    EXPECT_NE(row(serialOf("002")).find("| falhou | "), std::string::npos) << row(serialOf("002"));

    for (const bool readerAnswers : {true, false}) {
        SCOPED_TRACE(readerAnswers ? "the tag answers ERRO" : "the reader is silent");
        tagHolds(idOf(serialOf("003")), false);
        sim().SetFault(readerAnswers ? vr52sim::Fault::None : vr52sim::Fault::Silence);
        const CliResult none = cli({"settle-serial", serialOf("003")});
        sim().SetFault(vr52sim::Fault::None);
        EXPECT_EQ(none.exitCode, 1);
        EXPECT_NE(none.err.find("Nada mudou no registro: o número de série " + serialOf("003") +
                                " continua com resultado desconhecido."),
                  std::string::npos)
            << none.err;
        EXPECT_NE(row(serialOf("003")).find("| resultado desconhecido | "), std::string::npos);
    }
    tagHolds({});
    EXPECT_EQ(cli({"serial-number", "05", "002"}).exitCode, 0) << "002 is free again";
}

// Only a number in "resultado desconhecido" is read at all; a tag that holds
// a number the record gave another tag is not this write's tag.
TEST_F(CliSettle, ANumberNotUnknownIsRefusedAndAnotherTagChangesNothing)
{
    ASSERT_EQ(cli({"serial-number", "05", "001"}).exitCode, 0);
    loseOutcome("002");
    const std::size_t sent = sim().Requests().size();
    const struct {
        std::string serial;
        const char* said;
    } refused[] = {
        {serialOf("001"), "está gravado (Estação 1, "},
        {serialOf("009"), "não tem resultado desconhecido no registro (está livre)"},
    };
    for (const auto& c : refused) {
        const CliResult run = cli({"settle-serial", c.serial});
        EXPECT_EQ(run.exitCode, 64) << c.serial;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    EXPECT_EQ(sim().Requests().size(), sent) << "nothing read for a refused number";

    tagHolds(idOf(serialOf("001")));
    const CliResult otherTag = cli({"settle-serial", serialOf("002")});
    EXPECT_EQ(otherTag.exitCode, 1);
    EXPECT_NE(otherTag.err.find("não é o tag desta gravação"), std::string::npos) << otherTag.err;
    EXPECT_NE(row(serialOf("002")).find("| resultado desconhecido | "), std::string::npos);
}

// A reservation released by a person while this station was still writing
// its tag (a slow reader, a station stopped and started again): both tags
// may hold the number, and the tool says so and fails.
TEST_F(CliRecord, AReservationReleasedWhileTheTagIsWrittenEndsInAConflict)
{
    sim().SetPaced(true, 300); // the tag's answers take most of a second
    CliProcess writing(command({"serial-number", "05", "001"}));
    ASSERT_TRUE(sim().WaitForRequests(1, std::chrono::seconds(10)));
    vr52lq::record::RecordSettings other = vr52lq::record::RecordSettingsFromEnvironment();
    other.station = "Estação 2";
    vr52lq::record::ProductionRecord elsewhere(other);
    const auto released = elsewhere.ReleaseReservation({std::stoi(serialOf("001")), std::nullopt, "parada"});
    ASSERT_EQ(released.kind, vr52lq::record::ReleaseResult::Kind::Released);
    EXPECT_EQ(writing.Finish(std::chrono::seconds(30)), 1);
    EXPECT_NE(writing.err.find("Conflito no registro de produção"), std::string::npos) << writing.err;
    EXPECT_NE(writing.err.find("(Estação 1)"), std::string::npos) << writing.err;
    EXPECT_NE(writing.out.find("TAG lido!!"), std::string::npos) << writing.out;
    sim().SetPaced(false);
    EXPECT_EQ(cli({"serial-number", "05", "001"}).exitCode, 64) << "the tag holds the number";
}

// A record emptied by a full disk or a bad copy is not a new record: the
// numbers it gave would all be given again.
TEST_F(CliRecord, AnEmptiedRecordIsRefusedAndNothingIsSent)
{
    for (const char* running : {"001", "002", "003"})
        ASSERT_EQ(cli({"serial-number", "05", running}).exitCode, 0);
    ASSERT_EQ(lines(cli({"next-free", "05"}).out), std::vector<std::string>{"004"});
    const std::size_t sent = sim().Requests().size();
    const std::string path = folder_.path("registro.sqlite");
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);

    const CliResult next = cli({"next-free", "05"});
    EXPECT_EQ(next.exitCode, 1);
    EXPECT_EQ(next.out, "");
    EXPECT_NE(next.err.find("existe mas está vazio"), std::string::npos) << next.err;
    const CliResult write = cli({"serial-number", "05", "001"});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_EQ(sim().Requests().size(), sent);
    EXPECT_EQ(FileContents(path), "");
}

// A station allowed only to read the record (a file of another user, a
// share mounted read-only) lists it, exports it and says the next free
// number; a write is refused with the reason before anything is sent.
TEST_F(CliRecord, AReadOnlyRecordCanBeReadButNotWritten)
{
    ASSERT_EQ(cli({"serial-number", "05", "001"}).exitCode, 0);
    ASSERT_EQ(cli({"serial-number", "05", "002"}).exitCode, 0);
    const std::size_t sent = sim().Requests().size();
    std::vector<std::string> asReader;
    if (::geteuid() == 0) {
        // Permissions do not bind root: the tool runs as another user, who
        // may use the port but not write the record.
        ASSERT_EQ(::chmod(sim().DevicePath().c_str(), 0666), 0);
        asReader = {"/usr/sbin/runuser", "-u", "nobody", "--"};
    } else {
        ASSERT_EQ(::chmod(folder_.path("registro.sqlite").c_str(), 0444), 0);
        ASSERT_EQ(::chmod(folder_.path("").c_str(), 0555), 0);
    }
    auto run = [&](std::vector<std::string> args) {
        std::vector<std::string> argv = asReader;
        for (const auto& arg : command(std::move(args)))
            argv.push_back(arg);
        return RunCli(argv);
    };
    const CliResult log = run({"production-log", "--csv"});
    EXPECT_EQ(log.exitCode, 0) << log.err;
    EXPECT_EQ(lines(log.out).size(), 3u);
    const CliResult next = run({"next-free", "05"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.out, "003\n");
    for (const auto& write : std::vector<std::vector<std::string>>{
             {"serial-number", "05", "003"}, {"release-serial", serialOf("001"), "--reason", "teste"}}) {
        const CliResult refused = run(write);
        EXPECT_EQ(refused.exitCode, 1) << write[0];
        EXPECT_NE(refused.err.find("só pode ser lido nesta estação"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(sim().Requests().size(), sent);
    ::chmod(folder_.path("").c_str(), 0755);
}

// Another user's program reading the record, in a folder both may write,
// leaves no log or index of its own there: the owner's next write goes on,
// and what the owner's open record holds in its log is read too.
TEST_F(CliRecord, AReaderLeavesNothingBesideTheRecordThatItsOwnerCannotWrite)
{
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs root and setpriv to run as two other users";
    ASSERT_EQ(cli({"serial-number", "05", "001"}).exitCode, 0);
    const std::string path = folder_.path("registro.sqlite");
    ASSERT_EQ(::chmod(folder_.path("").c_str(), 0777), 0);
    ASSERT_EQ(::chmod(sim().DevicePath().c_str(), 0666), 0);
    ASSERT_EQ(::chown(path.c_str(), 40001, 40001), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    auto as = [&](const char* uid, std::vector<std::string> args) {
        std::vector<std::string> argv = {"/usr/bin/setpriv", std::string("--reuid=") + uid,
                                          std::string("--regid=") + uid, "--clear-groups", "--"};
        for (const auto& arg : command(std::move(args)))
            argv.push_back(arg);
        return RunCli(argv);
    };
    auto leftBeside = [&] {
        std::string left;
        for (const char* suffix : {"-wal", "-shm"}) {
            struct stat info{};
            if (::stat((path + suffix).c_str(), &info) == 0 && info.st_uid != 40001)
                left += std::string(suffix) + " ";
        }
        return left;
    };
    const CliResult read = as("40002", {"production-log"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(lines(read.out).size(), 2u);
    EXPECT_EQ(leftBeside(), "");
    const CliResult write = as("40001", {"serial-number", "05", "002"});
    EXPECT_EQ(write.exitCode, 0) << write.err;

    {
        // The owner's window keeps the record open, its last number still in the log.
        vr52lq::record::RecordSettings settings = vr52lq::record::RecordSettingsFromEnvironment();
        vr52lq::record::ProductionRecord open(settings);
        open.Reserve({"05", 2026, "777", 5260777}, false);
        const CliResult whileOpen = as("40002", {"production-log", "--serial", "5260777"});
        EXPECT_EQ(whileOpen.exitCode, 0) << whileOpen.err;
        EXPECT_EQ(lines(whileOpen.out).size(), 2u) << whileOpen.out;
    }
    EXPECT_EQ(leftBeside(), "");
    EXPECT_EQ(as("40001", {"serial-number", "05", "003"}).exitCode, 0);
}

// A share mounted read-only: the record is listed and asked for the next
// free number; a write is refused before anything is sent.
TEST_F(CliRecord, ARecordOnAReadOnlyMountIsRead)
{
    ASSERT_EQ(cli({"serial-number", "05", "001"}).exitCode, 0);
    const std::string mount = folder_.path("somente-leitura");
    std::filesystem::create_directory(mount);
    const std::vector<std::string> readOnly = {
        "/usr/bin/unshare", "-m", "sh", "-c",
        "mount --bind \"$0\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec \"$@\"", folder_.path(""),
        mount};
    auto run = [&](std::vector<std::string> args) {
        std::vector<std::string> argv = readOnly;
        for (const auto& arg : command(std::move(args)))
            argv.push_back(arg);
        return RunCli(argv);
    };
    if (RunCli({readOnly[0], "-m", "true"}).exitCode != 0)
        GTEST_SKIP() << "no mount namespace for a read-only mount here";
    ::setenv("VR52LQ_RECORD_PATH", (mount + "/registro.sqlite").c_str(), 1);
    const CliResult log = run({"production-log"});
    EXPECT_EQ(log.exitCode, 0) << log.err;
    EXPECT_EQ(lines(log.out).size(), 2u);
    const CliResult next = run({"next-free", "05"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.out, "002\n");
    const std::size_t sent = sim().Requests().size();
    const CliResult write = run({"serial-number", "05", "002"});
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_NE(write.err.find("só pode ser lido nesta estação"), std::string::npos) << write.err;
    EXPECT_EQ(sim().Requests().size(), sent);
}

// A station that numbered through a record never starts another on its own:
// the record moved away, a typo in its path, another record in its place are
// each refused before anything is sent, saying which record it used. Only
// record-init, a person's act, ties it to another one.
TEST_F(CliRecord, ALostRecordIsNeverStartedAgainOnItsOwn)
{
    ASSERT_EQ(cli({"serial-number", "07", "001"}).exitCode, 0);
    const std::string record = folder_.path("registro.sqlite");
    const std::string moved = folder_.path("movido.sqlite");
    {
        // Another station's record, started on purpose there.
        const std::string other = folder_.path("outro.sqlite");
        ::setenv("VR52LQ_RECORD_PATH", other.c_str(), 1);
        ::setenv("VR52LQ_STATION_FILE", folder_.path("outra-estacao.ini").c_str(), 1);
        ASSERT_EQ(RunCli({VR52LQ_CLI_PATH, "record-init"}).exitCode, 0);
        ::setenv("VR52LQ_STATION_FILE", folder_.path("estacao.ini").c_str(), 1);
    }
    const std::size_t sent = sim().Requests().size();
    ASSERT_EQ(std::rename(record.c_str(), moved.c_str()), 0);
    const struct {
        const char* name;
        std::string path;
        const char* said;
    } cases[] = {
        {"moved away", record, "registro.sqlite: o arquivo não existe."},
        {"a typo in its folder", folder_.path("regsitro/registro.sqlite"), "regsitro/registro.sqlite: o arquivo não existe."},
        {"another record in its place", folder_.path("outro.sqlite"), "não é o registro pelo qual esta estação numera"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::setenv("VR52LQ_RECORD_PATH", c.path.c_str(), 1);
        const CliResult refused = cli({"serial-number", "07", "002"});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.err.find(c.said), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("Esta estação numera pelo registro "), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("em " + record + ", desde "), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find(", com 1 número. Nada foi enviado"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("vr52lq-cli record-init"), std::string::npos) << refused.err;
        EXPECT_EQ(sim().Requests().size(), sent);
    }
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_FALSE(std::filesystem::exists(folder_.path("regsitro")));

    // The same record found where it was moved to goes on as before.
    ::setenv("VR52LQ_RECORD_PATH", moved.c_str(), 1);
    EXPECT_EQ(cli({"serial-number", "07", "001"}).exitCode, 64);
    EXPECT_EQ(cli({"serial-number", "07", "002"}).exitCode, 0);

    // A person moves the station to the other record.
    ::setenv("VR52LQ_RECORD_PATH", folder_.path("outro.sqlite").c_str(), 1);
    EXPECT_EQ(cli({"record-init", "agora"}).exitCode, 64);
    const CliResult init = cli({"record-init"});
    EXPECT_EQ(init.exitCode, 0) << init.err;
    EXPECT_NE(init.out.find("Esta estação passa a numerar pelo registro "), std::string::npos) << init.out;
    EXPECT_NE(init.out.find("Antes numerava pelo registro "), std::string::npos) << init.out;
    EXPECT_NE(init.out.find(", com 2 números: os números gravados em tags"), std::string::npos) << init.out;
    EXPECT_EQ(cli({"serial-number", "07", "003"}).exitCode, 0);
    ::setenv("VR52LQ_RECORD_PATH", moved.c_str(), 1);
    EXPECT_EQ(cli({"serial-number", "07", "004"}).exitCode, 1);
}

} // namespace
