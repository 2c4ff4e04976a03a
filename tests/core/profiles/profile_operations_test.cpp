#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "exchange/frame_exchange.h"
#include "formats/reader_profile_file.h"
#include "files/text_file.h"
#include "link/port_names.h"
#include "link/serial_link.h"
#include "link/trace.h"
#include "profiles/profile_list_lines.h"
#include "profiles/profile_operations.h"
#include "sim_fixture.h"
#include "temp_folder.h"

using vr52lq::ProfileLine;
using vr52lq::ProfileResult;
using vr52lq::ProfileStep;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr int kRecords = 20; // three blocks, the last one partly filled

// Record k as the reader keeps it: a tag number and a 13-byte description.
Bytes RecordBytes(int k)
{
    const std::string description = "Porta " + std::to_string(k);
    Bytes record{0x9B, 0xEA, static_cast<uint8_t>(k)};
    record.insert(record.end(), description.begin(), description.end());
    record.resize(16, ' ');
    return record;
}

// The source reader, set up as a technician left it: every setting away
// from its default and a list of kRecords records at 0xB000.
void Configure(vr52sim::SimulatedReader& reader)
{
    reader.setParameter(6, {0x12}); // "VR52LQ com confirmação", "Enviar o tempo todo"
    reader.setParameter(8, {0x3C});
    reader.setParameter(14, {30});
    reader.setSupplyDelay(5);
    reader.setHeadAddress(0x82);
    Bytes memory;
    for (int k = 0; k < kRecords; ++k) {
        const Bytes record = RecordBytes(k);
        memory.insert(memory.end(), record.begin(), record.end());
    }
    reader.setMemory(0xB000, memory);
    reader.setParameter(9, {0xB0, 0x00});
    reader.setParameter(11, {0x00, kRecords});
}

std::vector<std::string> Texts(const ProfileResult& result, ProfileStep step)
{
    std::vector<std::string> texts;
    for (const ProfileLine& line : result.lines) {
        if (line.step == step)
            texts.push_back(vr52lq::ProfileLineText(line));
    }
    return texts;
}

class ProfileOperations : public SimFixture {
protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        target_ = std::make_unique<vr52sim::SimulatedReader>();
        vr52lq::SetPortDevice(2, target_->DevicePath());
        Configure(sim());
    }
    void TearDown() override
    {
        vr52lq::SetPortDevice(2, "");
        SimFixture::TearDown();
        target_.reset();
    }

    vr52sim::SimulatedReader& target() { return *target_; }

    ProfileResult Save(vr52lq::ProfileRun run = {})
    {
        EXPECT_TRUE(vr52lq::OpenPortByNumber(1));
        ProfileResult result = vr52lq::SaveReaderProfile(file(), 1, 750, run, vr52lq::byERR);
        vr52lq::ClosePortIfOpen();
        return result;
    }

    vr52lq::ReaderProfile Saved()
    {
        vr52lq::ReaderProfile profile;
        EXPECT_EQ(vr52lq::ReadProfileFile(file(), profile), "");
        return profile;
    }

    // On the second reader, COM 2.
    ProfileResult Apply(const vr52lq::ReaderProfile& profile, vr52lq::ProfileRun run = {})
    {
        EXPECT_TRUE(vr52lq::OpenPortByNumber(2));
        ProfileResult result = vr52lq::ApplyReaderProfile(profile, run, vr52lq::byERR);
        vr52lq::ClosePortIfOpen();
        return result;
    }

    ProfileResult Compare(const vr52lq::ReaderProfile& profile, vr52lq::ProfileRun run = {})
    {
        EXPECT_TRUE(vr52lq::OpenPortByNumber(2));
        ProfileResult result = vr52lq::CompareReaderProfile(profile, run, vr52lq::byERR);
        vr52lq::ClosePortIfOpen();
        return result;
    }

    std::string file() const { return folder_.path("perfil.txt"); }

    std::unique_ptr<vr52sim::SimulatedReader> target_;
    TempFolder folder_;
};

TEST_F(ProfileOperations, CloneOntoASecondReaderIsProvenByTheComparison)
{
    const ProfileResult saved = Save();
    ASSERT_TRUE(saved.done) << saved.failure;
    const vr52lq::ReaderProfile profile = Saved();
    EXPECT_EQ(profile.serialNumber, "123456");
    EXPECT_EQ(profile.settings, (vr52lq::ProfileSettings{.headAddress = 0x82,
                                                          .protocol = 2,
                                                          .sendAlways = true,
                                                          .facilityCode = 0x3C,
                                                          .readTimeoutS = 30,
                                                          .supplyDelayMs = 500,
                                                          .relayTimeMs = 750}));
    ASSERT_TRUE(profile.list.has_value());
    EXPECT_EQ(profile.list->records.size(), std::size_t{kRecords});
    EXPECT_TRUE(std::regex_match(profile.savedAt, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d{4})")))
        << profile.savedAt;
    EXPECT_EQ(profile.port, "COM 1 (" + sim().DevicePath() + ")");

    target().setParameter(0, {0x00, 0x00, 0x07});
    const ProfileResult applied = Apply(profile);
    ASSERT_TRUE(applied.done) << applied.failure;
    EXPECT_FALSE(applied.differs);
    EXPECT_EQ(Texts(applied, ProfileStep::Checked),
              (std::vector<std::string>{"Protocolo do modo master: VR52LQ com confirmação (gravado e conferido)",
                                        "Enviar o tempo todo: sim (gravado e conferido)",
                                        "Facility code: $3C (gravado e conferido)",
                                        "Timeout de leitura: 30 s (gravado e conferido)",
                                        "Delay p/ fonte de 24v: 500 ms (gravado e conferido)",
                                        "Cabeça: $82 (gravado e conferido)",
                                        "Lista: 20 registros em $B000 (gravado e conferido)"}));
    EXPECT_EQ(Texts(applied, ProfileStep::WrittenUncheckable),
              (std::vector<std::string>{"Tempo do relé: 750 ms (gravado; não pode ser conferido: o leitor não "
                                        "tem comando que o leia)"}));
    EXPECT_EQ(target().parameter(13), Bytes{3});
    EXPECT_EQ(target().parameter(0), (Bytes{0x00, 0x00, 0x07})) << "the serial number belongs to one unit";
    EXPECT_EQ(target().memory(0xB000, kRecords * 16), sim().memory(0xB000, kRecords * 16));

    const ProfileResult compared = Compare(profile);
    ASSERT_TRUE(compared.done) << compared.failure;
    EXPECT_FALSE(compared.differs);
    EXPECT_TRUE(Texts(compared, ProfileStep::Different).empty());
    EXPECT_EQ(Texts(compared, ProfileStep::Uncheckable),
              (std::vector<std::string>{"Tempo do relé: perfil 750 ms (não pode ser conferido no leitor: o "
                                        "leitor não tem comando que o leia)"}));
}

// The head address goes last: the reader stops answering the head the
// technician chose the moment it changes.
TEST_F(ProfileOperations, AReaderAddressedByItsHeadIsGivenItsNewHeadLast)
{
    ASSERT_TRUE(Save().done);
    target().setHeadAddress(0x80);
    vr52lq::HeadAddress = 0x80;
    const ProfileResult applied = Apply(Saved());
    EXPECT_TRUE(applied.done) << applied.failure;
    EXPECT_EQ(target().headAddress(), 0x82);
    EXPECT_EQ(vr52lq::HeadAddress, 0x80) << "the technician's choice is left alone";
}

TEST_F(ProfileOperations, ComparisonNamesExactlyWhatDiffers)
{
    ASSERT_TRUE(Save().done);
    const vr52lq::ReaderProfile profile = Saved();
    ASSERT_TRUE(Apply(profile, {.verify = false}).done);

    target().setParameter(8, {0x11});
    ProfileResult compared = Compare(profile, {.withList = false});
    ASSERT_TRUE(compared.done);
    EXPECT_TRUE(compared.differs);
    EXPECT_EQ(Texts(compared, ProfileStep::Different),
              std::vector<std::string>{"Facility code: perfil $3C, leitor $11"});

    target().setParameter(8, {0x3C});
    Bytes record = RecordBytes(12);
    record[3] = 'X';
    target().setMemory(0xB000 + 12 * 16, record);
    compared = Compare(profile);
    ASSERT_TRUE(compared.done);
    EXPECT_EQ(Texts(compared, ProfileStep::Different),
              (std::vector<std::string>{"Lista: perfil 20 registros em $B000, leitor 20 registros em $B000",
                                        "Lista: registro 13: perfil 9BEA0C \"Porta 12\", leitor 9BEA0C \"Xorta 12\""}));
}

TEST_F(ProfileOperations, ManyDifferingRecordsShowTheFirstAndCountTheRest)
{
    ASSERT_TRUE(Save().done);
    vr52lq::ReaderProfile profile = Saved();
    target().setParameter(9, {0xB0, 0x00});
    target().setParameter(11, {0x00, 4});
    profile.settings = {};
    const ProfileResult compared = Compare(profile);
    ASSERT_TRUE(compared.done);
    const auto different = Texts(compared, ProfileStep::Different);
    ASSERT_EQ(different.size(), 2 + vr52lq::kShownRecordDifferences) << "the list, its count, ten records";
    EXPECT_EQ(different[1], "Lista: registros: perfil 20, leitor 4");
    EXPECT_EQ(different[2], "Lista: registro 1: perfil 9BEA00 \"Porta 0\", leitor 000000 \".............\"");
    EXPECT_EQ(Texts(compared, ProfileStep::Told).back(), "Lista: mais 10 registros diferentes");
}

// The first write the reader refuses stops everything there; the lines say
// what was written and what was not, and nothing after it is sent.
TEST_F(ProfileOperations, AWriteRefusedHalfWayStopsThereAndSaysWhatWasWritten)
{
    ASSERT_TRUE(Save().done);
    target().RefuseSettingWrite(14);
    target().ClearLog();
    const ProfileResult applied = Apply(Saved());
    EXPECT_FALSE(applied.done);
    EXPECT_EQ(applied.failure, "Parou ao gravar Timeout de leitura: o leitor recusou o valor, byERR = 00. Já "
                               "gravados no leitor: Protocolo do modo master, Facility code.");
    EXPECT_EQ(Texts(applied, ProfileStep::Written),
              (std::vector<std::string>{"Protocolo do modo master: VR52LQ com confirmação (gravado)",
                                        "Enviar o tempo todo: sim (gravado)", "Facility code: $3C (gravado)"}));
    EXPECT_EQ(Texts(applied, ProfileStep::NotWritten),
              (std::vector<std::string>{"Delay p/ fonte de 24v: 500 ms (não gravado)",
                                        "Tempo do relé: 750 ms (não gravado)", "Cabeça: $82 (não gravado)",
                                        "Lista: 20 registros em $B000 (não gravado)"}));
    EXPECT_EQ(target().supplyDelay(), 0);
    for (const auto& request : target().Requests())
        EXPECT_NE(request[3], 'G') << "no list block after the refusal";
}

TEST_F(ProfileOperations, AListBlockRefusedLeavesTheReaderDescribed)
{
    ASSERT_TRUE(Save().done);
    target().InjectNext(vr52sim::Fault::BlockNotAcknowledged);
    const ProfileResult applied = Apply(Saved());
    EXPECT_FALSE(applied.done);
    EXPECT_EQ(applied.failure,
              "Parou ao gravar a lista, bloco 1 de 3 ($B000): o leitor recusou o valor, byERR = 00. Já gravados no "
              "leitor: Protocolo do modo master, Facility code, Timeout de leitura, Delay p/ fonte de 24v, Tempo do "
              "relé. A lista do leitor ficou incompleta: endereço $B000, contagem de 20 registros e 0 dos 3 blocos "
              "gravados.");
    EXPECT_EQ(target().headAddress(), 0x80) << "the head comes after the list";
}

// A profile may give the protocol without "Enviar o tempo todo", or the
// other way round: the reader keeps both in one parameter, and the half the
// profile leaves out stays as the reader holds it, in the apply, its check
// and the comparison.
TEST_F(ProfileOperations, HalfOfTheProtocolKeepsTheReadersOtherHalf)
{
    struct Case {
        std::optional<int> protocol;
        std::optional<bool> sendAlways;
        uint8_t before, after;
        std::string given, kept;
    };
    const std::vector<Case> cases = {
        {1, std::nullopt, 0x10, 0x11, "Protocolo do modo master: VR52LQ (gravado e conferido)",
         "Enviar o tempo todo: não está no perfil; o leitor fica como está (sim)"},
        {std::nullopt, false, 0x12, 0x02, "Enviar o tempo todo: não (gravado e conferido)",
         "Protocolo do modo master: não está no perfil; o leitor fica como está (VR52LQ com confirmação)"},
    };
    for (const Case& c : cases) {
        vr52lq::ReaderProfile profile;
        profile.settings.protocol = c.protocol;
        profile.settings.sendAlways = c.sendAlways;
        target().setParameter(6, {c.before});
        const ProfileResult applied = Apply(profile);
        ASSERT_TRUE(applied.done) << applied.failure;
        EXPECT_FALSE(applied.differs);
        EXPECT_EQ(target().parameter(6), Bytes{c.after});
        EXPECT_EQ(Texts(applied, ProfileStep::Checked), std::vector<std::string>{c.given});
        EXPECT_EQ(Texts(applied, ProfileStep::Told)[1], c.kept);

        const ProfileResult same = Compare(profile);
        ASSERT_TRUE(same.done) << same.failure;
        EXPECT_FALSE(same.differs) << "the half left out is not compared";
        target().setParameter(6, {static_cast<uint8_t>(c.after ^ 0x13)}); // both halves changed
        const ProfileResult different = Compare(profile);
        EXPECT_TRUE(different.differs);
        EXPECT_EQ(Texts(different, ProfileStep::Different).size(), 1u) << ::testing::PrintToString(different.lines);
    }
}

// A write the reader acknowledged whose reading back failed is written, not
// failed; a write whose reply never came may be held by the reader.
TEST_F(ProfileOperations, AWriteIsToldAsFarAsTheReaderAnswered)
{
    vr52lq::ReaderProfile profile;
    profile.settings.facilityCode = 0x3C;
    const auto faultAt = [this](int request, vr52sim::Fault fault) {
        vr52lq::SetTraceSink([this, request, fault, seen = 0](const vr52lq::TraceEvent& event) mutable {
            if (event.kind == vr52lq::TraceKind::PurgeOutput && ++seen == request)
                target().InjectNext(fault);
        });
    };
    faultAt(3, vr52sim::Fault::Silence); // serial number, the write, its reading back
    ProfileResult applied = Apply(profile);
    EXPECT_FALSE(applied.done);
    EXPECT_EQ(target().parameter(8), Bytes{0x3C});
    EXPECT_EQ(Texts(applied, ProfileStep::CheckFailed),
              std::vector<std::string>{"Facility code: $3C (gravado; a conferência falhou: Erro de comunicação!! "
                                       "byERR = 07)"});
    EXPECT_EQ(applied.failure, "Falha ao conferir Facility code: Erro de comunicação!! byERR = 07. Já gravados no "
                               "leitor: Facility code.");

    faultAt(2, vr52sim::Fault::BadChecksum); // the write's reply
    applied = Apply(profile);
    vr52lq::SetTraceSink({});
    EXPECT_FALSE(applied.done);
    EXPECT_EQ(Texts(applied, ProfileStep::Unanswered),
              std::vector<std::string>{"Facility code: $3C (sem resposta: o leitor pode tê-lo gravado; Erro de "
                                       "comunicação!! byERR = 08)"});
    EXPECT_EQ(applied.failure, "Parou ao gravar Facility code: Erro de comunicação!! byERR = 08. A resposta não "
                               "chegou: o leitor pode tê-lo gravado. Nada foi gravado no leitor.");
}

TEST_F(ProfileOperations, CancelStopsAtTheNextListBlock)
{
    ASSERT_TRUE(Save().done);
    int asked = 0;
    // Five settings, the list, its first block; the second block is not sent.
    const ProfileResult applied = Apply(Saved(), {.stopAsked = [&] { return ++asked > 7; }});
    EXPECT_TRUE(applied.cancelled);
    EXPECT_EQ(applied.failure.substr(0, applied.failure.find(". ")),
              "Cancelado pelo técnico antes de gravar a lista, bloco 2 de 3 ($B080)");
    EXPECT_EQ(target().memory(0xB000, 8 * 16), sim().memory(0xB000, 8 * 16));
    EXPECT_EQ(target().memory(0xB080, 16), Bytes(16, 0));
}

TEST_F(ProfileOperations, SaveLeavesOutWhatItWasAskedTo)
{
    ASSERT_TRUE(vr52lq::OpenPortByNumber(1));
    const ProfileResult saved =
        vr52lq::SaveReaderProfile(file(), 1, std::nullopt, {.withList = false}, vr52lq::byERR);
    vr52lq::ClosePortIfOpen();
    ASSERT_TRUE(saved.done);
    const vr52lq::ReaderProfile profile = Saved();
    EXPECT_FALSE(profile.list.has_value());
    EXPECT_FALSE(profile.settings.relayTimeMs.has_value());
    for (const auto& request : sim().Requests())
        EXPECT_NE(request[3], 'G') << "no list block read";
}

TEST_F(ProfileOperations, SavedOverItselfAProfileKeepsWhatTheTechnicianAdded)
{
    vr52lq::WriteTextLines(file(), {"[Perfil VR52LQ]", "[Ajustes]", "cabeca=$81", "[Obra]", "cliente=ACME"});
    const ProfileResult saved = Save({.withList = false});
    ASSERT_TRUE(saved.done);
    EXPECT_EQ(Saved().unknown, (std::vector<vr52lq::ProfileUnknownEntry>{{"Obra", "cliente", "ACME", 17}}));
    EXPECT_EQ(Texts(saved, ProfileStep::Told)[2],
              "[Obra] cliente: ACME (chave desconhecida: mantida no arquivo, não usada)");
}

TEST_F(ProfileOperations, AFailedReadWritesNoProfile)
{
    vr52lq::WriteTextLines(file(), {"antes"});
    sim().InjectNext(vr52sim::Fault::BadChecksum);
    const ProfileResult saved = Save();
    EXPECT_FALSE(saved.done);
    EXPECT_EQ(saved.failure, "Falha ao ler o número de série: Erro de comunicação!! byERR = 08. O perfil não foi "
                             "gravado.");
    EXPECT_EQ(FileContents(file()), "antes\r\n");
}

} // namespace
