#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "files/text_file.h"
#include "temp_folder.h"

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

namespace {

constexpr int kRecords = 600;

// vr52lq-cli against the fixture's reader (the source) and a second one (the
// target); profiles in a scratch folder.
class CliProfile : public CliFixture {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        target_ = std::make_unique<vr52sim::SimulatedReader>();
    }
    void TearDown() override
    {
        target_.reset();
        CliFixture::TearDown();
    }

    CliResult onTarget(std::vector<std::string> args, std::chrono::milliseconds limit = 30s)
    {
        args.insert(args.begin(), {VR52LQ_CLI_PATH, "--device", target_->DevicePath()});
        return RunCli(std::move(args), -1, limit);
    }

    std::string path(const std::string& name) const { return folder_.path(name); }

    // A reader as a technician left it: settings away from their defaults, a
    // full list of 600 records.
    void configureSource()
    {
        sim().setParameter(6, {0x11});
        sim().setParameter(8, {0x3C});
        sim().setParameter(14, {30});
        sim().setSupplyDelay(3);
        Bytes memory;
        for (int k = 0; k < kRecords; ++k) {
            const uint32_t tag = (static_cast<uint32_t>(k) * 0x2B1F7u + 0xA0000u) & 0xFFFFFFu;
            std::string description = "Porta " + std::to_string(k);
            description.resize(13, ' ');
            memory.insert(memory.end(), {static_cast<uint8_t>(tag >> 16), static_cast<uint8_t>(tag >> 8),
                                         static_cast<uint8_t>(tag)});
            memory.insert(memory.end(), description.begin(), description.end());
        }
        sim().setMemory(0xB000, memory);
        sim().setParameter(9, {0xB0, 0x00});
        sim().setParameter(11, {0x02, 0x58});
    }

    std::unique_ptr<vr52sim::SimulatedReader> target_;
    TempFolder folder_;
};

bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The whole path a technician takes: save one reader, clone it onto the
// next, prove it by comparing, and see a later change named. The list
// download rests 500 ms a block: three downloads of 75 blocks, about two minutes.
TEST_F(CliProfile, ReaderWithAFullListIsClonedAndProvenByTheComparison)
{
    configureSource();
    const CliResult saved = cli({"profile-save", path("perfil.txt"), "--relay-time", "500"}, -1, 120s);
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_TRUE(Holds(saved.out, "Facility code: $3C\n")) << saved.out;
    EXPECT_TRUE(Holds(saved.out, "Lista: 600 registros em $B000\n")) << saved.out;
    EXPECT_TRUE(Holds(FileContents(path("perfil.txt")), "\r\ntempo_do_rele_ms=500\r\n"));

    const CliResult applied = onTarget({"profile-apply", path("perfil.txt")}, 120s);
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    EXPECT_TRUE(Holds(applied.out, "Lista: 600 registros em $B000 (gravado e conferido)\n")) << applied.out;
    EXPECT_EQ(target_->memory(0xB000, kRecords * 16), sim().memory(0xB000, kRecords * 16));
    EXPECT_EQ(target_->parameter(13), Bytes{2});

    const CliResult compared = onTarget({"profile-compare", path("perfil.txt")}, 120s);
    EXPECT_EQ(compared.exitCode, 0) << compared.out << compared.err;
    EXPECT_FALSE(Holds(compared.out, ", leitor ")) << compared.out;

    target_->setParameter(8, {0x11});
    const CliResult differs = onTarget({"profile-compare", path("perfil.txt"), "--without-list"});
    EXPECT_EQ(differs.exitCode, 3) << differs.err;
    EXPECT_TRUE(Holds(differs.out, "\nFacility code: perfil $3C, leitor $11\n")) << differs.out;
    EXPECT_EQ(differs.err, "");
}

TEST_F(CliProfile, ARefusedProfileSendsNothing)
{
    vr52lq::WriteTextLines(path("perfil.txt"), {"[Perfil VR52LQ]", "[Ajustes]", "cabeca=$85"});
    for (const char* command : {"profile-apply", "profile-compare"}) {
        const CliResult run = cli({command, path("perfil.txt")});
        EXPECT_EQ(run.exitCode, 64) << command;
        EXPECT_EQ(run.err, "Perfil recusado; nada foi enviado ao leitor.\n" + path("perfil.txt") +
                               ": Linha 3: cabeca=$85: a cabeça deve ser $80, $81, $82 ou $83.\n");
    }
    EXPECT_TRUE(sim().ReceivedBytes().empty());
}

TEST_F(CliProfile, ExitCodesSayWhatWentWrong)
{
    vr52lq::WriteTextLines(path("perfil.txt"), {"[Perfil VR52LQ]", "[Ajustes]", "facility_code=$3C"});
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"profile-save"}, 64, "argumentos inválidos para profile-save"},
        {{"profile-apply", path("perfil.txt"), "--relay-time", "500"}, 64, "argumentos inválidos para profile-apply"},
        {{"profile-save", path("novo.txt"), "--relay-time", "260"}, 64,
         "--relay-time: o tempo do relé deve ser múltiplo de 250 ms, de 250 a 63750.\n"},
        {{"profile-compare", path("nada.txt")}, 64, "O arquivo " + path("nada.txt") + " não existe.\n"},
    };
    for (const auto& c : cases) {
        const CliResult run = cli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0];
        EXPECT_TRUE(Holds(run.err, c.err)) << run.err;
    }
    EXPECT_TRUE(sim().ReceivedBytes().empty());

    const CliResult noPort = RunCli({VR52LQ_CLI_PATH, "--device", path("sem-porta"), "profile-compare",
                                     path("perfil.txt")});
    EXPECT_EQ(noPort.exitCode, 2) << noPort.err;

    sim().SetFault(vr52sim::Fault::BadChecksum);
    const CliResult failed = cli({"profile-compare", path("perfil.txt")});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(Holds(failed.err, "Erro de comunicação!! byERR = 08")) << failed.err;
}

// "protocolo" alone: "Enviar o tempo todo" stays as the reader holds it, as
// any setting the profile leaves out.
TEST_F(CliProfile, AProfileGivingTheProtocolAloneKeepsEnviarOTempoTodo)
{
    vr52lq::WriteTextLines(path("perfil.txt"), {"[Perfil VR52LQ]", "[Ajustes]", "protocolo=VR52LQ"});
    sim().setParameter(6, {0x10}); // "Padrão", sending all the time
    const CliResult applied = cli({"profile-apply", path("perfil.txt")});
    EXPECT_EQ(applied.exitCode, 0) << applied.err;
    EXPECT_EQ(sim().parameter(6), Bytes{0x11});
    EXPECT_TRUE(Holds(applied.out, "Protocolo do modo master: VR52LQ (gravado e conferido)\n")) << applied.out;
    EXPECT_TRUE(Holds(applied.out, "Enviar o tempo todo: não está no perfil; o leitor fica como está (sim)\n"))
        << applied.out;
    const CliResult compared = cli({"profile-compare", path("perfil.txt")});
    EXPECT_EQ(compared.exitCode, 0) << compared.out << compared.err;
    EXPECT_TRUE(Holds(compared.out, "Enviar o tempo todo: não está no perfil\n")) << compared.out;
}

TEST_F(CliProfile, AWriteRefusedHalfWayIsToldLineByLine)
{
    vr52lq::WriteTextLines(path("perfil.txt"), {"[Perfil VR52LQ]", "[Ajustes]", "protocolo=VR52LQ",
                                                "enviar_o_tempo_todo=sim", "facility_code=$3C",
                                                "timeout_de_leitura_s=30"});
    sim().RefuseSettingWrite(8);
    const CliResult run = cli({"profile-apply", path("perfil.txt")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Holds(run.out, "Protocolo do modo master: VR52LQ (gravado)\n")) << run.out;
    EXPECT_TRUE(Holds(run.out, "Facility code: $3C (falhou: o leitor recusou o valor, byERR = 00)\n")) << run.out;
    EXPECT_TRUE(Holds(run.out, "Timeout de leitura: 30 s (não gravado)\n")) << run.out;
    EXPECT_EQ(run.err, "Parou ao gravar Facility code: o leitor recusou o valor, byERR = 00. Já gravados no leitor: "
                       "Protocolo do modo master.\n");
    EXPECT_EQ(sim().parameter(6), Bytes{0x11});
    EXPECT_EQ(sim().parameter(14), Bytes{45});
}

} // namespace
