#include <random>

#include "file_dialogs.h"
#include "formats/tag_list_file.h"
#include "files/text_file.h"
#include "list_files.h"
#include "list_tab.h"
#include "text/hex_text.h"
#include "text/messages.h"
#include "window_services.h"

using namespace list_tab;

namespace {

constexpr int kTestRecords = 580;
constexpr const char* kTestListFile = "TESTE.TXT";
constexpr const char* kTestTagPrefix = "9BEA";
// The one tag number kept for the last record, so that it is easy to spot.
constexpr uint8_t kMarkedTagByte = 0x85;

// 580 records with random tag numbers 9BEA00 to 9BEAFE (never 9BEA85), each
// described "AAA", then the marked record 9BEA85 "BBBB".
std::vector<std::string> TestListLines()
{
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> lowByte(0, 254);
    std::vector<std::string> lines{vr52lq::kTagListHeader};
    for (int i = 0; i < kTestRecords; ++i) {
        uint8_t value = kMarkedTagByte;
        while (value == kMarkedTagByte)
            value = static_cast<uint8_t>(lowByte(random));
        lines.push_back(kTestTagPrefix + vr52lq::ByteToHex(value) + "*AAA");
    }
    lines.push_back(kTestTagPrefix + vr52lq::ByteToHex(kMarkedTagByte) + "*BBBB");
    return lines;
}

} // namespace

void ListTab::Button19Click()
{
    const auto path = console::ChooseExistingFile(window_, vr52lq::msg::kFileMissing);
    if (!path)
        return;
    console::BusyCursor busy(window_);
    LIMPA_stGRID(c_.sgCAD);
    LoadListIntoGrid(window_, c_.sgCAD, *path);
}

void ListTab::Button20Click()
{
    const auto chosen = console::ChooseSaveName();
    if (!chosen)
        return;
    // A refused character is reported before the hourglass goes up.
    const auto lines = ListLinesFromGrid(window_, c_.sgCAD);
    if (!lines)
        return;
    console::BusyCursor busy(window_);
    vr52lq::WriteTextLines(console::LocalPath(console::WithTxtExtension(*chosen)), *lines);
}

void ListTab::Button25Click()
{
    console::BusyCursor busy(window_);
    vr52lq::WriteTextLines(kTestListFile, TestListLines());
}
