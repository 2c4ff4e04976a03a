/*
 * Checks the text a monitor makes of the traffic on the line. In the MonitoredLine tests real
 * commands run against the simulated reader, the trace sink hands each event to the monitor, and
 * the frames it completes pile up until a test collects them as lines. The FrameMonitorBlocks
 * tests feed bytes and times by hand, to fix how frames are joined, timed and cut. A monitor
 * remembers earlier traffic: a reply does not name its command, so its line depends on the request
 * seen before it.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "exchange/frame_exchange.h"
#include "link/serial_link.h"
#include "link/trace.h"
#include "monitor/frame_line.h"
#include "monitor/frame_monitor.h"
#include "reader/active_tag.h"
#include "reader/captured_tag.h"
#include "reader/reader_commands.h"
#include "reader/reader_serial_number.h"
#include "reader/tag_list_transfer.h"
#include "sim_fixture.h"

using namespace vr52lq;
using vr52sim::Fault;
using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

namespace {
// A line without its time and gap, which vary from run to run: the mark
// ("!" for an error) followed by the direction and the fields.
std::string fields(const DecodedFrame& f)
{
    const std::string line = FrameLine(f);
    // Keeps column 0, the mark, and drops columns 1 to 19, which hold the time and the gap. A
    // change to the widths in FrameLine has to be followed here.
    return line.substr(0, 1) + line.substr(20);
}

Lines fieldsOf(const std::vector<DecodedFrame>& frames)
{
    Lines out;
    for (const auto& f : frames)
        out.push_back(fields(f));
    return out;
}

// The checksum is the low byte of the sum of the bytes before it: 02+AA+1E+48+00+1C+03 = 131 hex,
// shown as 31.
const std::string kBeep = " TX AA genérica | H Bipe | L=0 | soma 31 certa";
// The bytes 02 AA 1E 02 1C 4F 4B 03 add up to 185 hex, hence 85. No byte of them says H, which is
// taken from the request.
const std::string kOk = " RX AA genérica | resposta a H Bipe | L=2 | 4F 4B \"OK\" | soma 85 certa | OK";
} // namespace

// The terminal's own calls against the simulated reader, with a monitor on
// the trace sink, as the window and the tool run it.
class MonitoredLine : public SimFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since it provides the simulator that OpenCom1 needs.
        SimFixture::SetUp();
        SetTraceSink([this](const TraceEvent& event) {
            for (auto& f : monitor_.Feed(event))
                frames_.push_back(std::move(f));
        });
        ASSERT_TRUE(OpenCom1());
        // Drops whatever opening the port may have produced, so a test starts from its own first
        // command.
        frames_.clear();
    }

    // Hands over the lines and empties the store, so each call returns what came since the last
    // one. A case that forgot to collect would pass its lines on to the next.
    Lines lines()
    {
        Lines out = fieldsOf(frames_);
        frames_.clear();
        return out;
    }

    // One monitor serves the whole test, so what it remembers carries over from one case to the
    // next, as it does in a long session.
    FrameMonitor monitor_;
    std::vector<DecodedFrame> frames_;
};

TEST_F(MonitoredLine, EveryCommandsRequestAndReply)
{
    // The tag's digits are read as hex: 12345678 hex is 305419896, the decimal in the read tag
    // case.
    sim().setTag("0012345678");
    // These three values become the 1, 0, 1 of the inputs case. The fourth digit of that reply is
    // the relay.
    sim().setInputs(true, false, true);
    uint8_t err = 0, byte = 0;
    std::string text;
    int32_t number = 0;
    bool e1, e2, e3, relay;
    std::array<uint8_t, 128> answer{};
    // The tail shared by the replies that only confirm. It begins at the separator so it can be
    // added to any reply's name.
    const std::string ack = " | L=2 | 4F 4B \"OK\" | soma 85 certa | OK";
    const std::string param = " TX AA genérica | F Parâmetro | ";
    const std::string paramReply = " RX AA genérica | resposta a F Parâmetro";
    const std::string delay = " TX AA genérica | J Delay da fonte 24 V | ";
    const std::string delayReply = " RX AA genérica | resposta a J Delay da fonte 24 V";
    // The order of the cases matters: a read shows what the write before it stored in the
    // simulator. Requests carry numbers as raw bytes and replies carry them as hex text. Serial
    // number 123456 is 1E240 hex, sent as 01 E2 40 and read back as the six characters 01E240, and
    // a count of 600 goes out as 02 58 and returns as 0258. Some values are in steps: a delay of
    // 20 is 2000 ms (100 each) and a relay time of 4 is 1000 ms (250 each).
    const struct {
        const char* name;
        // Returns nothing, so the command's own result is dropped here and a case is judged by its
        // lines alone.
        std::function<void()> run;
        Lines expected;
    } cases[] = {
        {"beep", [&] { CmdBeep(err); }, {kBeep, kOk}},
        {"relay on", [&] { CmdSetRelay(true, err); },
         {" TX AA genérica | D Relé | L=1 | 53 \"S\" | soma 81 certa | energiza o relé",
          " RX AA genérica | resposta a D Relé" + ack}},
        {"relay off", [&] { CmdSetRelay(false, err); },
         {" TX AA genérica | D Relé | L=1 | 43 \"C\" | soma 71 certa | desenergiza o relé",
          " RX AA genérica | resposta a D Relé" + ack}},
        {"pulse", [&] { CmdPulseRelay(200, err); },
         {" TX AA genérica | C Pulso do relé | L=5 | 30 30 32 30 30 \"00200\" | soma 23 certa | pulso de 00200 ms",
          " RX AA genérica | resposta a C Pulso do relé" + ack}},
        {"read tag", [&] { CmdReadTag(true, text, number, err); },
         {" TX AA genérica | B Leitura de tag | L=1 | 53 \"S\" | soma 7F certa | verifica E1",
          " RX AA genérica | resposta a B Leitura de tag | L=10 | 30 30 31 32 33 34 35 36 37 38 \"0012345678\" | "
          "soma F7 certa | tag 0012345678, decimal 305419896"}},
        {"inputs", [&] { CmdReadInputs(e1, e2, e3, relay, err); },
         {" TX AA genérica | E Entradas | L=0 | soma 2E certa",
          " RX AA genérica | resposta a E Entradas | L=4 | 31 30 31 30 \"1010\" | soma AF certa | "
          "E1: 1, E2: 0, E3: 1, RELÉ: 0"}},
        {"acknowledge", [&] { CmdAcknowledge(err); },
         {" TX AA genérica | I Confirmação | L=0 | soma 32 certa", " RX AA genérica | resposta a I Confirmação" + ack}},
        {"write serial", [&] { CmdWriteSerialNumber("123456", err); },
         {param + "L=5 | 47 00 01 E2 40 \"G..â@\" | soma 9E certa | grava número de série = 123456", paramReply + ack}},
        {"read serial", [&] { CmdReadSerialNumber(text, err); },
         {param + "L=2 | 4C 00 \"L.\" | soma 7D certa | lê número de série",
          paramReply + " | L=6 | 30 31 45 32 34 30 \"01E240\" | soma 2B certa | número de série 123456"}},
        {"write head", [&] { CmdWriteHeadAddress(0x81, err); },
         {param + "L=3 | 47 05 81 \"G..\" | soma FF certa | grava endereço da cabeça = $81", paramReply + ack}},
        {"read head", [&] { CmdReadHeadAddress(byte, err); },
         {param + "L=2 | 4C 05 \"L.\" | soma 82 certa | lê endereço da cabeça",
          paramReply + " | L=2 | 38 31 \"81\" | soma 54 certa | endereço da cabeça $81"}},
        {"write facility", [&] { CmdWriteFacilityCode(0x05, err); },
         {param + "L=3 | 47 08 05 \"G..\" | soma 86 certa | grava facility code = $05", paramReply + ack}},
        {"read facility", [&] { CmdReadFacilityCode(byte, err); },
         {param + "L=2 | 4C 08 \"L.\" | soma 85 certa | lê facility code",
          paramReply + " | L=2 | 30 35 \"05\" | soma 50 certa | facility code $05"}},
        {"write protocol", [&] { CmdWriteProtocol(0x12, err); },
         {param + "L=3 | 47 06 12 \"G..\" | soma 91 certa | grava protocolo do modo master = $12 "
                  "(VR52LQ com confirmação + Enviar o tempo todo)",
          paramReply + ack}},
        {"read protocol", [&] { CmdReadProtocol(byte, err); },
         {param + "L=2 | 4C 06 \"L.\" | soma 83 certa | lê protocolo do modo master",
          paramReply + " | L=2 | 31 32 \"12\" | soma 4E certa | protocolo do modo master $12 "
                       "(VR52LQ com confirmação + Enviar o tempo todo)"}},
        {"write delay", [&] { CmdWriteSupplyDelay(20, err); },
         {delay + "L=2 | 47 14 \"G.\" | soma 90 certa | grava o delay = 2000 ms", delayReply + ack}},
        {"read delay", [&] { CmdReadSupplyDelay(byte, err); },
         {delay + "L=1 | 4C \"L\" | soma 80 certa | lê o delay",
          delayReply + " | L=2 | 31 34 \"14\" | soma 50 certa | delay 2000 ms"}},
        {"write list address", [&] { CmdWriteListAddress(0xB000, err); },
         {param + "L=4 | 47 09 B0 00 \"G.°.\" | soma 33 certa | grava endereço da lista = $B000", paramReply + ack}},
        {"read list address", [&] { CmdReadListAddress(number, err); },
         {param + "L=2 | 4C 09 \"L.\" | soma 86 certa | lê endereço da lista",
          paramReply + " | L=4 | 42 30 30 30 \"B000\" | soma BF certa | endereço da lista $B000"}},
        {"write list count", [&] { CmdWriteListCount(600, err); },
         {param + "L=4 | 47 0B 02 58 \"G..X\" | soma DF certa | grava quantidade de registros da lista = 600",
          paramReply + ack}},
        {"read list count", [&] { CmdReadListCount(number, err); },
         {param + "L=2 | 4C 0B \"L.\" | soma 88 certa | lê quantidade de registros da lista",
          paramReply + " | L=4 | 30 32 35 38 \"0258\" | soma BC certa | quantidade de registros da lista 600"}},
        {"write relay time", [&] { CmdWriteRelayTime(4, err); },
         {param + "L=3 | 47 0D 04 \"G..\" | soma 8A certa | grava tempo de relé = 1000 ms", paramReply + ack}},
        {"write timeout", [&] { CmdWriteReadTimeout(45, err); },
         {param + "L=3 | 47 0E 2D \"G.-\" | soma B4 certa | grava timeout de leitura = 45 s", paramReply + ack}},
        {"read timeout", [&] { CmdReadReadTimeout(byte, err); },
         {param + "L=2 | 4C 0E \"L.\" | soma 8B certa | lê timeout de leitura",
          paramReply + " | L=2 | 32 44 \"2D\" | soma 61 certa | timeout de leitura 45 s"}},
        {"active tag", [&] { CmdActiveTag(0, 0, 2, 12, {}, answer, err); },
         {" TX AA genérica | W Tag ativo | L=3 | 0C 02 70 \"..p\" | soma C1 certa | "
          "12 bits, antena 1, tempo 1, instrução 2 Lê ID de fábrica, verificação 70",
          " RX AA genérica | resposta a W Tag ativo | L=16 | 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 "
          "\"0000000000000000\" | soma F9 certa | resposta do tag: 00 00 00 00 00 00 00 00"}},
    };
    for (const auto& c : cases) {
        c.run();
        // Also checks the number of lines: an extra or missing one makes the vectors differ.
        EXPECT_EQ(lines(), c.expected) << c.name;
    }
}

TEST_F(MonitoredLine, ListBlockWriteAndItsEightRecordsBack)
{
    std::array<uint8_t, 128> block{};
    // Eight records of 16 bytes fill the 128. Byte 2 holds the record's index, which lets the
    // checks below tell the records apart.
    for (int k = 0; k < 8; ++k) {
        block[16 * k] = 0x9B;
        block[16 * k + 1] = 0xEA;
        block[16 * k + 2] = static_cast<uint8_t>(k);
        // Bytes 3 to 15 become the letters A to M: 'A' + 3 - 3 up to 'A' + 15 - 3.
        for (int i = 3; i < 16; ++i)
            block[16 * k + i] = static_cast<uint8_t>('A' + i - 3);
    }
    uint8_t err = 0;
    ASSERT_TRUE(CmdWriteListBlock(0xB000, block, err));
    ASSERT_TRUE(CmdReadListBlock(0xB000, block, err));
    const Lines got = lines();
    // The write gives a request and a reply. The read gives one request and eight replies, one for
    // each record: 2 + 1 + 8 = 11.
    ASSERT_EQ(got.size(), 11u);
    // 131 is the operation byte 47, two bytes of address and the 128 of the block.
    EXPECT_NE(got[0].find(" | L=131 | 47 B0 00 9B EA 00 41 "), std::string::npos) << got[0];
    EXPECT_NE(got[0].find(" | grava o bloco em $B000: 9BEA00*ABCDEFGHIJKLM 9BEA01*ABCDEFGHIJKLM "), std::string::npos);
    EXPECT_EQ(got[1], " RX AA genérica | resposta a G Lista de tags | L=2 | 4F 4B \"OK\" | soma 85 certa | OK");
    EXPECT_EQ(got[2], " TX AA genérica | G Lista de tags | L=3 | 4C B0 00 \"L°.\" | soma 2F certa | lê o bloco em $B000");
    for (int k = 0; k < 8; ++k) {
        const std::string& record = got[3 + k];
        EXPECT_EQ(record.rfind(" RX AA genérica | resposta a G Lista de tags | L=32 | ", 0), 0u) << record;
        EXPECT_NE(record.find(" certa | registro " + std::to_string(k + 1) + "/8: 9BEA0" + std::to_string(k)
                              + "*ABCDEFGHIJKLM"),
                  std::string::npos)
            << record;
    }
    // The port's close ends the session with nothing left halfway.
    ClosePortIfOpen();
    EXPECT_TRUE(lines().empty());
}

TEST_F(MonitoredLine, FaultsShowWhatWentWrongAndTheByErrThatEndedTheExchange)
{
    uint8_t err = 0;
    // Each list ends with the failure line the exchange reports, after whatever bytes did arrive.
    // A frame left unfinished is shown before that line. In the WrongStx case the header read is
    // 06 AA 1E 02: the first three bytes are noise, but the last, which is the reply's length, has
    // the value of STX and so is taken as the start of a new frame with 1 byte.
    const struct {
        Fault fault;
        Lines expected;
    } cases[] = {
        {Fault::BadChecksum,
         {kBeep, "!RX AA genérica | resposta a H Bipe | L=2 | 4F 4B \"OK\" | soma 86 errada, deveria ser 85 | OK",
          "!-- falha: byERR = 08 (soma da resposta não confere)"}},
        {Fault::CutShort,
         {kBeep, "!RX AA genérica | cortado | 02 AA 1E 02 1C \".ª...\" | quadro incompleto: 5 bytes e nada mais",
          "!-- falha: byERR = 04 (o resto da resposta não chegou inteiro)"}},
        {Fault::WrongHead,
         {kBeep,
          "!RX cabeça 81 | cortado | 02 81 1E 02 \"....\" | veio de outra cabeça (pedida AA); quadro incompleto: 4 bytes e "
          "nada mais",
          "!-- falha: byERR = 05 (a resposta veio de outra cabeça)"}},
        {Fault::WrongStx,
         {kBeep, "!RX ruído | 06 AA 1E \".ª.\" | bytes fora de quadro",
          "!RX cortado | 02 \".\" | quadro incompleto: 1 bytes e nada mais",
          "!-- falha: byERR = 06 (a resposta não começa com STX ou não tem RS no byte 2)"}},
    };
    for (const auto& c : cases) {
        // Has to come before the command, because the fault is used up by the next reply.
        sim().InjectNext(c.fault);
        EXPECT_FALSE(CmdBeep(err));
        // The monitor is the same for all cases, so this also shows that a broken frame leaves
        // nothing behind to spoil the next case.
        EXPECT_EQ(lines(), c.expected);
    }
    // A refusal is no failure of the exchange: byERR stays 0, no failure line.
    sim().InjectNext(Fault::NotOk);
    // Uses a write because it demands "OK". The beep would accept any valid reply and show no
    // refusal.
    EXPECT_FALSE(CmdWriteFacilityCode(1, err));
    EXPECT_EQ(lines(), (Lines{" TX AA genérica | F Parâmetro | L=3 | 47 08 01 \"G..\" | soma 82 certa | grava facility code = $01",
                              "!RX AA genérica | resposta a F Parâmetro | L=2 | 4E 4F \"NO\" | soma 88 certa | recusado: \"NO\""}));
}

TEST_F(MonitoredLine, AReplyWithoutDataIsWrongOnlyWhereTheCommandOwesData)
{
    // "H", "D", "C" and "I" are done on any valid reply; a write owes "OK"
    // and a read its value, so there the same empty reply is marked.
    uint8_t err = 0, byte = 0;
    // With no data the sum is 02+AA+1E+00+1C+03 = E9 hex, the same for each command here, since a
    // reply does not carry its command.
    const std::string empty = " | L=0 | soma E9 certa | ";
    // The done column is what the command returns, and it is separate from the monitor's mark. The
    // facility read returns true while its line is marked, so the two are checked apart.
    const struct {
        const char* name;
        std::function<bool()> run;
        bool done;
        std::string reply;
    } cases[] = {
        {"beep", [&] { return CmdBeep(err); }, true, " RX AA genérica | resposta a H Bipe" + empty + "feito (resposta sem dados)"},
        {"relay", [&] { return CmdSetRelay(true, err); }, true,
         " RX AA genérica | resposta a D Relé" + empty + "feito (resposta sem dados)"},
        {"pulse", [&] { return CmdPulseRelay(200, err); }, true,
         " RX AA genérica | resposta a C Pulso do relé" + empty + "feito (resposta sem dados)"},
        {"acknowledge", [&] { return CmdAcknowledge(err); }, true,
         " RX AA genérica | resposta a I Confirmação" + empty + "feito (resposta sem dados)"},
        {"write facility", [&] { return CmdWriteFacilityCode(5, err); }, false,
         "!RX AA genérica | resposta a F Parâmetro" + empty + "recusado: \"\""},
        {"read facility", [&] { return CmdReadFacilityCode(byte, err); }, true,
         "!RX AA genérica | resposta a F Parâmetro" + empty + "facility code: valor ilegível"},
    };
    for (const auto& c : cases) {
        sim().InjectNext(Fault::EmptyReply);
        EXPECT_EQ(c.run(), c.done) << c.name;
        // An empty reply is a valid frame, so the exchange itself succeeded even where the command
        // returns false.
        EXPECT_EQ(err, 0) << c.name;
        const Lines got = lines();
        // Guards the index below, and shows that no failure line follows the request and the
        // reply.
        ASSERT_EQ(got.size(), 2u) << c.name;
        EXPECT_EQ(got[1], c.reply) << c.name;
    }
}

TEST_F(MonitoredLine, SilenceEndsInTheFailureLineAfterTheRetries)
{
    uint8_t err = 0;
    sim().InjectNext(Fault::Silence);
    EXPECT_FALSE(CmdBeep(err));
    // Only the request and the failure line. Waiting in silence shows no further request and no
    // received line.
    ASSERT_EQ(frames_.size(), 2u);
    EXPECT_EQ(fields(frames_[1]), "!-- falha: byERR = 07 (nenhum cabeçalho de resposta em 5 s)");
    // Read from the frames themselves, since fields() cuts the times away.
    EXPECT_GE(frames_[1].ms - frames_[0].ms, 5000);
}

TEST_F(MonitoredLine, ReplyOf256DataBytes)
{
    uint8_t err = 0;
    sim().InjectNext(Fault::Reply256);
    ASSERT_TRUE(CmdBeep(err));
    ASSERT_EQ(frames_.size(), 2u);
    const DecodedFrame& reply = frames_[1];
    // 256 data bytes and 8 around them: STX, head, 1E, length, 1C before, and 03, the checksum and
    // 04 after.
    EXPECT_EQ(reply.bytes.size(), 264u);
    // One byte cannot hold 256, so the length byte says 255 while the decoded length below gives
    // the true count.
    EXPECT_EQ(reply.bytes[3], 255);
    EXPECT_EQ(reply.length, 256);
    EXPECT_EQ(reply.data.size(), 256u);
    EXPECT_TRUE(reply.ChecksumRight());
    EXPECT_NE(fields(reply).find(" | L=256 | 4F 4B 30 30 "), std::string::npos) << fields(reply);
}

TEST_F(MonitoredLine, HandshakeAndItsEcho)
{
    uint8_t err = 0;
    // Makes each command start with the address handshake. The request follows only after the
    // right echo, so a beep now yields four lines instead of two.
    MasterLink = true;
    ASSERT_TRUE(CmdBeep(err));
    // 55 is AA with each bit inverted (10101010 and 01010101).
    EXPECT_EQ(lines(), (Lines{" TX handshake AA | espera 55 de volta", " RX eco 55 | eco certo do handshake AA", kBeep, kOk}));
    sim().InjectNext(Fault::WrongHandshakeEcho);
    EXPECT_FALSE(CmdBeep(err));
    const Lines got = lines();
    // Handshake, wrong echo and failure. The beep's request is absent because nothing is sent
    // after a bad echo.
    ASSERT_EQ(got.size(), 3u);
    // The wrong byte's value is left open: only the start of the line and the complaint are
    // compared.
    EXPECT_EQ(got[1].rfind("!RX eco ", 0), 0u) << got[1];
    EXPECT_NE(got[1].find("eco errado do handshake AA, deveria ser 55"), std::string::npos) << got[1];
    EXPECT_EQ(got[2], "!-- falha: byERR = 09 (o handshake de endereço falhou; nada foi enviado)");
    // An echo that never came: the lone byte read later is no echo.
    sim().InjectNext(Fault::NoHandshakeEcho);
    EXPECT_FALSE(CmdBeep(err));
    EXPECT_EQ(lines(), (Lines{" TX handshake AA | espera 55 de volta",
                              "!-- falha: byERR = 09 (o handshake de endereço falhou; nada foi enviado)"}));
}

TEST_F(MonitoredLine, CapturedFramesOfTheThreeProtocolsAfterNoise)
{
    // The decimal is the low 32 bits taken as signed: 80000001 hex is -2147483647. The leading FF
    // does not fit and plays no part.
    const std::string tag = "tag FF80000001, decimal -2147483647";
    // STX, the ten characters of the tag, CR, LF and ETX, 14 bytes in all.
    const std::string frame0 = "02 46 46 38 30 30 30 30 30 30 31 0D 0A 03 \".FF80000001...\"";
    // The other form puts VR52L before the tag and 0009 after it, inside the same STX and CR LF
    // ETX.
    const std::string frame12 = "02 56 52 35 32 4C 46 46 38 30 30 30 30 30 30 31 30 30 30 39 0D 0A 03 "
                                "\".VR52LFF800000010009...\"";
    for (int protocol = 0; protocol < 3; ++protocol) {
        for (bool named : {false, true}) {
            SCOPED_TRACE(std::to_string(protocol) + (named ? " named" : " guessed"));
            // With -1 the monitor has to recognise the form from the bytes. Both ways must give
            // the same lines, so naming the protocol changes nothing for a good frame.
            monitor_.SetCaptureProtocol(named ? protocol : -1);
            sim().InjectNext(Fault::NoiseBeforeFrame);
            sim().StartMaster(protocol, "FF80000001", 50, 1);
            std::string frameText, tagText;
            int32_t value = 0;
            uint8_t err = 0;
            bool read = false;
            // A call may return without a tag, so up to five are allowed. It stops at the first
            // success, and the assertion below catches five failures.
            for (int i = 0; i < 5 && !read; ++i)
                read = ReadCapturedTag(static_cast<uint8_t>(protocol), frameText, tagText, value, err);
            ASSERT_TRUE(read);
            // Protocols 1 and 2 send the same form, so the line names both even when the monitor
            // was told which one is in use.
            const std::string kind = protocol == 0 ? "tag capturado, protocolo 0 (Padrão) | " + frame0
                                                   : "tag capturado, protocolo 1 ou 2 (VR52LQ) | " + frame12;
            // The three noise bytes make a single marked line of their own, and the frame after
            // them is still read whole and unmarked.
            EXPECT_EQ(lines(), (Lines{"!RX ruído | 41 7E FF \"A~ÿ\" | bytes fora de quadro", " RX " + kind + " | " + tag}));
        }
    }
}

// Without a line: blocks handed over as the exchange and a listener read them.
TEST(FrameMonitorBlocks, AFrameReadsTheSameWhateverBlocksItCameIn)
{
    const Bytes request{0x02, 0xAA, 0x1E, 0x48, 0x00, 0x1C, 0x03, 0x31, 0x04};
    const Bytes reply{0x02, 0xAA, 0x1E, 0x02, 0x1C, 0x4F, 0x4B, 0x03, 0x85, 0x04};
    const auto t0 = Clock::now();
    // The cuts fall after each byte, at uneven places (3, 3, 3, 1), after the four header bytes,
    // and nowhere at all.
    for (std::size_t chunk : {1u, 3u, 4u, 10u}) {
        // A new monitor for each size, so that bytes held from one run cannot help or harm the
        // next.
        FrameMonitor monitor(t0);
        std::vector<DecodedFrame> got = monitor.FeedBlock(LinkDirection::Tx, request, t0);
        for (std::size_t at = 0; at < reply.size(); at += chunk) {
            // The last block may be shorter: in blocks of 4 the ten bytes go as 4, 4 and 2.
            const std::size_t n = std::min(chunk, reply.size() - at);
            for (auto& f : monitor.FeedBlock(LinkDirection::Rx, std::span(reply).subspan(at, n), t0))
                got.push_back(std::move(f));
        }
        // The reply must appear once, whatever the cuts, and still be matched to its request.
        EXPECT_EQ(fieldsOf(got), (Lines{kBeep, kOk})) << "blocks of " << chunk;
    }
}

TEST(FrameMonitorBlocks, TimeAndGapComeFromTheBlockHoldingTheFirstByte)
{
    const Bytes reply{0x02, 0xAA, 0x1E, 0x02, 0x1C, 0x4F, 0x4B, 0x03, 0x85, 0x04};
    const auto t0 = Clock::now();
    FrameMonitor monitor(t0);
    const Bytes beep{0x02, 0xAA, 0x1E, 0x48, 0x00, 0x1C, 0x03, 0x31, 0x04};
    auto tx = monitor.FeedBlock(LinkDirection::Tx, beep, t0 + std::chrono::milliseconds(100));
    // The first four bytes do not complete a frame, so nothing comes out yet, but their time is
    // the one the frame will carry.
    EXPECT_TRUE(monitor.FeedBlock(LinkDirection::Rx, std::span(reply).first(4), t0 + std::chrono::milliseconds(130)).empty());
    auto rx = monitor.FeedBlock(LinkDirection::Rx, std::span(reply).subspan(4), t0 + std::chrono::milliseconds(140));
    ASSERT_EQ(tx.size(), 1u);
    ASSERT_EQ(rx.size(), 1u);
    EXPECT_EQ(tx[0].ms, 100);
    // There is no earlier frame to measure from, so the first gap is 0 and not the 100 ms since
    // the start.
    EXPECT_EQ(tx[0].gapMs, 0);
    // 130 is when the first byte came. The end at 140 leaves no trace in the time, and the gap is
    // 130 - 100 = 30.
    EXPECT_EQ(rx[0].ms, 130);
    EXPECT_EQ(rx[0].gapMs, 30);
}

TEST(FrameMonitorBlocks, ATappedLineTellsRequestsFromRepliesAndCutsAStalledFrame)
{
    // Both sides arrive on one wire, so only the form tells them apart: a request has its command
    // and length before the 1C, a reply has just the length.
    const Bytes line{0x02, 0xAA, 0x1E, 0x48, 0x00, 0x1C, 0x03, 0x31, 0x04,       // request
                     0x02, 0xAA, 0x1E, 0x02, 0x1C, 0x4F, 0x4B, 0x03, 0x85, 0x04, // reply
                     0x02, 0xAA, 0x1E};                                          // a frame that stops
    const auto t0 = Clock::now();
    // The second argument turns on this reading of a tapped line, where requests too come in as
    // received bytes.
    FrameMonitor monitor(t0, true);
    const auto got = monitor.FeedBlock(LinkDirection::Rx, line, t0);
    // The three bytes at the end are held back without a line, because more of their frame could
    // still follow.
    EXPECT_EQ(fieldsOf(got), (Lines{" RX AA genérica | H Bipe | L=0 | soma 31 certa",
                                    " RX AA genérica | resposta a H Bipe | L=2 | 4F 4B \"OK\" | soma 85 certa | OK"}));
    // After 150 ms of quiet the unfinished frame is still waited for. By 250 ms it is given up and
    // shown as cut, so the limit lies between the two, counted from the last bytes at t0.
    EXPECT_TRUE(monitor.Idle(t0 + std::chrono::milliseconds(150)).empty());
    EXPECT_EQ(fieldsOf(monitor.Idle(t0 + std::chrono::milliseconds(250))),
              (Lines{"!RX AA genérica | cortado | 02 AA 1E \".ª.\" | quadro incompleto: 3 bytes e nada mais"}));
}
