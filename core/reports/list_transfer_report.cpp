#include "reports/list_transfer_report.h"

#include <string_view>

#include "reader/tag_list_transfer.h"
#include "reports/report_lines.h"
#include "text/hex_text.h"
#include "text/messages.h"

namespace vr52lq {
namespace {

constexpr std::size_t kRecordsPerBlock = 8;
constexpr int32_t kBlockBytes = 128;

std::size_t blocksOf(std::size_t records)
{
    return (records + kRecordsPerBlock - 1) / kRecordsPerBlock;
}

std::string addressText(int32_t address)
{
    return "$" + ByteToHex(static_cast<uint8_t>(address >> 8)) + ByteToHex(static_cast<uint8_t>(address));
}

// "o bloco 26 de 75 ($BC80)": the block the transfer was at.
std::string blockReached(const ListTransferProgress& progress)
{
    const int32_t at = progress.address + static_cast<int32_t>(progress.blocks) * kBlockBytes;
    return "o bloco " + std::to_string(progress.blocks + 1) + " de " + std::to_string(blocksOf(progress.records)) +
           " (" + addressText(at) + ")";
}

// A write the reader answered without "OK" leaves byERR 0.
std::string reason(uint8_t err, bool writing)
{
    if (writing && err == 0)
        return "o leitor recusou o valor, byERR = 00";
    return CommErrorText(err);
}

std::string firstLine()
{
    return ListTransferCancelled() ? msg::kTransferCancelled : msg::kTransferFailed;
}

// The step that failed: the address, the count, or a block.
std::string failedStep(const ListTransferProgress& progress, const char* verb)
{
    if (progress.addressAndCount)
        return std::string(verb) + " " + blockReached(progress);
    if (progress.addressOnly)
        return std::string(verb) + " a contagem da lista";
    const bool writing = std::string_view(verb) == "gravar"; // a read has no address to show yet
    return std::string(verb) + " o endereço da lista" + (writing ? " (" + addressText(progress.address) + ")" : "");
}

} // namespace

bool RequestMayHaveTakenEffect(uint8_t err)
{
    return err >= 4 && err <= 8;
}

std::vector<std::string> UploadFailureLines(uint8_t err)
{
    const ListTransferProgress progress = LastListTransferProgress();
    std::vector<std::string> lines{firstLine()};
    if (!ListTransferCancelled()) {
        std::string line = "Falha ao " + failedStep(progress, "gravar") + ": " + reason(err, true) + ".";
        if (RequestMayHaveTakenEffect(err))
            line += " A resposta não chegou: o leitor pode tê-lo gravado.";
        lines.push_back(line);
    }
    if (progress.addressOnly)
        lines.push_back("O endereço da lista já foi gravado (" + addressText(progress.address) +
                        "); a contagem e os blocos não.");
    if (progress.addressAndCount && progress.blocks < blocksOf(progress.records))
        lines.push_back("A lista do leitor ficou incompleta: endereço " + addressText(progress.address) +
                        ", contagem de " + std::to_string(progress.records) + " registros e " +
                        std::to_string(progress.blocks) + " dos " + std::to_string(blocksOf(progress.records)) +
                        " blocos gravados.");
    return lines;
}

std::vector<std::string> DownloadFailureLines(uint8_t err)
{
    const ListTransferProgress progress = LastListTransferProgress();
    std::vector<std::string> lines{firstLine()};
    if (!ListTransferCancelled())
        lines.push_back("Falha ao " + failedStep(progress, "ler") + ": " + reason(err, false) + ".");
    return lines;
}

} // namespace vr52lq
