// The capture in spreadsheet files: the rules every CSV of the terminal
// keeps, the summary's export and the line-a-frame file, read back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "files/file_error.h"
#include "files/line_log_file.h"
#include "files/text_file.h"
#include "capture/capture_csv.h"
#include "temp_folder.h"
#include "text/csv_field.h"

using namespace vr52lq;
using std::chrono::milliseconds;

namespace {
// Splits a CSV line as a spreadsheet reads it: ";" between fields, a quoted
// field taken whole with its doubled quotes made single.
std::vector<std::string> fieldsOf(const std::string& line)
{
    // Starts with one empty field, so an empty line gives one field and a closing ";" gives an
    // empty last one.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // This test has to come before the one for a single quote, which would otherwise toggle
        // twice on a doubled quote and lose the character. The input "a""b" in its quotes gives
        // a"b.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += line[++i];
        else if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

CaptureTime at(int64_t ms)
{
    // Both clocks are read once and kept, so times from separate calls differ by exactly their
    // milliseconds: at(5'000) is 5 s after at(0) on either clock.
    static const auto steady = std::chrono::steady_clock::now();
    static const auto wall = std::chrono::system_clock::now();
    return {steady + milliseconds(ms), wall + milliseconds(ms)};
}
} // namespace

TEST(CsvField, KeepsFormulasAsTextAndQuotesWhatWouldSplitTheLine)
{
    // The rows fix how the two rules combine. The apostrophe goes in front of the text first and
    // the quotes go round the result, so =a;b becomes '=a;b inside the quotes. A leading minus
    // gets the apostrophe only if the rest is not a number: -305419896 passes, -1A does not.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"0012345678", "0012345678"},
        {"-305419896", "-305419896"}, // a negative number stays a number
        {"=SOMA(A1)", "'=SOMA(A1)"},
        {"+1", "'+1"},
        {"-1A", "'-1A"},
        {"@x", "'@x"},
        {"\tx", "'\tx"},
        {"a;b", "\"a;b\""},
        {"dito \"x\"", "\"dito \"\"x\"\"\""},
        {"=a;b", "\"'=a;b\""},
        {"linha\r\n", "\"linha\r\n\""},
        {"Cabe\xE7" "alho", "Cabe\xE7" "alho"}, // Windows-1252 bytes pass as they are
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(c.in), c.out) << c.in;
    const std::vector<std::string> fields{"a", "=b", "c;d"};
    EXPECT_EQ(CsvLine(fields), "a;'=b;\"c;d\"");
}

TEST(CaptureCsv, SummaryExportReadsBackAsTheTableShowsIt)
{
    CaptureSummary s;
    s.Start(at(0));
    // Fifty frames, at 0, 100 and so on up to 4900 ms; the expected count, rate and age of the
    // first row follow from these times.
    for (int64_t t = 0; t < 5'000; t += 100)
        s.AddFrame({1, "\x02VR52L0012345678" "1A5F\r\n\x03", 305419896}, at(t));
    // The header holds a leading "=", a ";" and a quote, so a single field exercises every
    // escaping rule. The value is the tag's low 32 bits read as signed: 80000001 in hex is
    // -2147483647.
    s.AddFrame({1, std::string("\x02=R;2\"") + "FF80000001" + "1A5F\r\n\x03", -2147483647}, at(4'000));
    s.AddMiss(CaptureMiss::Cut);
    s.AddMiss(CaptureMiss::Noise);
    // The lowercase letters make this tag unreadable: it gets no row of its own and is counted in
    // the line for unreadable tags.
    s.AddFrame({1, "\x02VR52L00000000ab1A5F\r\n\x03", 0}, at(4'500));
    s.Stop(at(5'000));

    TempFolder folder;
    const std::string path = folder.path("resumo.csv");
    ExportCaptureSummaryCsv(path, s, at(5'000));
    const std::string bytes = FileContents(path);
    EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1); // CR LF ends
    const auto lines = ReadTextLines(path);
    // The heading and two tag rows, an empty line, then four lines of counts.
    ASSERT_EQ(lines.size(), 3u + 1u + 4u);
    EXPECT_EQ(lines[0], "Tag;Decimal;Leituras;Leituras por segundo (\xFAltimos 10 s);Primeira leitura;"
                        "\xDAltima leitura;H\xE1 (s);Cabe\xE7" "alho;Final");

    const auto first = fieldsOf(lines[1]);
    ASSERT_EQ(first.size(), 9u);
    EXPECT_EQ(first[0], "0012345678");
    EXPECT_EQ(first[1], "305419896");
    EXPECT_EQ(first[2], "50");
    // 50 reads divided by the 5 s the capture has run. Dividing by the full ten-second window
    // would give 5,0.
    EXPECT_EQ(first[3], "10,0");
    // The text depends on the wall clock at the time of the run, so only its length can be
    // checked.
    EXPECT_EQ(first[4].size(), 19u); // 2026-05-01 09:12:40
    // The last read came at 4900 ms and the export is made for 5000 ms.
    EXPECT_EQ(first[6], "0,1");
    EXPECT_EQ(first[7], "VR52L");
    EXPECT_EQ(first[8], "1A5F...");

    const auto second = fieldsOf(lines[2]);
    ASSERT_EQ(second.size(), 9u);
    EXPECT_EQ(second[0], "FF80000001");
    EXPECT_EQ(second[1], "-2147483647");
    // fieldsOf() takes away the quotes but not the apostrophe, which is part of the field's
    // content.
    EXPECT_EQ(second[7], "'=R;2\""); // the reader's bytes, kept as text

    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "Quadros cortados;1");
    EXPECT_EQ(lines[5], "Bytes de ru\xED" "do;1");
    EXPECT_EQ(lines[6], "Quadros com tag ileg\xEDvel;1");
    EXPECT_EQ(lines[7], "Bytes descartados;0");
}

TEST(CaptureCsv, ALineAFrameAsItCame)
{
    EXPECT_EQ(CaptureCsvHeader(), "ms;Tag;Decimal;Cabe\xE7" "alho;Final;Situa\xE7\xE3o");
    // Protocol 0 frames have no header, so that field stays empty. Control characters come out as
    // dots: CR LF ETX gives "..." and the 0x01 in the last header gives one. Unlike in the
    // summary, a frame with an unreadable tag still gets its own line, with the value 0.
    const struct {
        int64_t ms;
        uint8_t protocol;
        std::string frame;
        int32_t value;
        std::vector<std::string> fields;
    } cases[] = {
        {0, 0, "\x02" "0012345678\r\n\x03", 305419896, {"0", "0012345678", "305419896", "", "...", "ok"}},
        {12, 1, "\x02VR52LFF800000011A5F\r\n\x03", -2147483647,
         {"12", "FF80000001", "-2147483647", "VR52L", "1A5F...", "ok"}},
        {99, 1, "\x02+;\"@\x01" "00000000ab1A5F\r\n\x03", 0,
         {"99", "00000000ab", "0", "'+;\"@.", "1A5F...", "tag ileg\xEDvel"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldsOf(CaptureCsvLine(c.ms, {c.protocol, c.frame, c.value})), c.fields) << c.ms;
}

TEST(LineLogFile, EachLineIsInTheFileAsSoonAsItIsWritten)
{
    TempFolder folder;
    const std::string path = folder.path("quadros.csv");
    {
        // Gives the file old content, so that finding it empty after the opening proves something.
        std::vector<std::string> lines{"old", "lines", "here"};
        WriteTextLines(path, lines);
    }
    LineLogFile file(path); // empties what was there
    EXPECT_EQ(FileContents(path), "");
    file.WriteLine("ms;Tag");
    // The file is read while the log still has it open, so this holds only if WriteLine() leaves
    // nothing in a buffer.
    EXPECT_EQ(FileContents(path), "ms;Tag\r\n");
    file.WriteLine("0;0012345678");
    EXPECT_EQ(FileContents(path), "ms;Tag\r\n0;0012345678\r\n");
}

TEST(LineLogFile, AFileThatCannotBeWrittenSaysWhichAndWhy)
{
    TempFolder folder;
    // The first path is an existing folder, the second lies in a folder that does not exist.
    for (const std::string& path : {folder.dir().string(), folder.path("nenhuma/pasta.csv")}) {
        try {
            LineLogFile file(path);
            ADD_FAILURE() << path;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    // A disk that fills up takes the opening but not the lines.
    LineLogFile full("/dev/full");
    // On Linux /dev/full can be opened, but each write to it fails for lack of space. The error
    // has to surface in this call, not later when the file is closed.
    EXPECT_THROW(full.WriteLine("0;0012345678"), FileError);
}
