/*
 * Reads a test plan into steps and readies its words for a run. ReadTestPlan vets and loads the
 * file, then ParseTestPlan decodes the bytes, drops comments and turns each remaining line into a
 * setting or a step, throwing PlanError at the first line that does not fit. One table of
 * placeholders drives both the sample values used while parsing and the real ones used later.
 * Steps keep their placeholders, so a run's values are checked by CheckPlanValues and put in by
 * WithPlaceholders after parsing.
 */
#include "station/test_plan.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "files/path_reason.h"
#include "os/file_platform.h"
#include "os/utf8_path.h"
#include "text/sha256.h"
#include "text/win1252.h"

namespace vr52lq {
namespace {
constexpr std::size_t kMostPlanBytes = 1024 * 1024;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

struct Placeholder {
    const char* name;
    // A pointer to member, so one row can fill the field in sampleValues and read it from any
    // PlanValues in WithPlaceholders.
    std::string PlanValues::*value;
    const char* sample; // what the check sees in its place
};
const std::array<Placeholder, 4> kPlaceholders = {{
    {"{unidade}", &PlanValues::unit, "1"},
    {"{operador}", &PlanValues::operatorName, "operador"},
    {"{estacao}", &PlanValues::station, "estacao"},
    {"{data}", &PlanValues::date, "2026-01-01"},
}};

const PlanValues& sampleValues()
{
    // Built once, on first use, from the same table that WithPlaceholders searches.
    static const PlanValues samples = [] {
        PlanValues values;
        for (const auto& placeholder : kPlaceholders)
            values.*placeholder.value = placeholder.sample;
        return values;
    }();
    return samples;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string trimmed(std::string_view text)
{
    std::size_t from = 0, to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return std::string(text.substr(from, to - from));
}

// CR LF, a lone CR and a lone LF each end one line. Empty lines are kept, because callers derive
// the line number from the index; a line end that closes the file adds no extra line.
std::vector<std::string> splitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

bool isAscii(const std::string& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
}

// The lines as UTF-8: a file with the mark, or valid UTF-8 throughout, is
// taken as it is; any other is Windows-1252, as an older editor saves it.
std::vector<std::string> utf8Lines(const std::string& bytes)
{
    std::vector<std::string> lines = splitLines(bytes);
    const bool marked = !lines.empty() && lines[0].starts_with(kUtf8Mark);
    if (marked)
        lines[0].erase(0, kUtf8Mark.size());
    const auto valid = [](const std::string& line) { return isAscii(line) || IsUtf8BeyondAscii(line); };
    for (std::size_t i = 0; marked && i < lines.size(); ++i)
        if (!valid(lines[i]))
            throw PlanError(static_cast<int>(i + 1), "bytes que não são UTF-8 num arquivo marcado como UTF-8.");
    // One invalid line is enough to convert every line, the valid ones too: the file is taken to
    // have a single encoding.
    if (marked || std::all_of(lines.begin(), lines.end(), valid))
        return lines;
    for (std::string& line : lines)
        line = Win1252ToUtf8(line);
    return lines;
}

// The line up to its comment: "#" at the start or after a blank, outside
// quotes, so that a "#" inside a word (a file name) stays.
std::string withoutComment(const std::string& line)
{
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == '#' && !quoted && (i == 0 || isBlank(line[i - 1])))
            return line.substr(0, i);
    }
    return line;
}

// Words separated by blanks; "..." keeps blanks inside one word.
std::vector<std::string> splitWords(const std::string& text, int line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (const char c : text) {
        // A quote marks a word as begun and is itself dropped: a"b c"d gives the one word "ab cd",
        // and a bare "" gives an empty word.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (isBlank(c) && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (quoted)
        throw PlanError(line, "aspas sem fim.");
    if (inWord)
        words.push_back(word);
    return words;
}

std::vector<std::string> splitExpected(const std::string& text, int line)
{
    std::vector<std::string> expected;
    std::size_t from = 0;
    for (;;) {
        const std::size_t semicolon = text.find(';', from);
        // With no semicolon left the count is npos - from, which substr cuts down to the end of
        // the text. " E1: 1; E2: 0" gives "E1: 1" and "E2: 0"; blank pieces are passed over.
        std::string piece = trimmed(std::string_view(text).substr(from, semicolon - from));
        if (!piece.empty())
            expected.push_back(std::move(piece));
        if (semicolon == std::string::npos)
            break;
        from = semicolon + 1;
    }
    if (expected.empty())
        throw PlanError(line, "nada depois de \"=>\" (o que a saída do passo deve conter).");
    return expected;
}

// Every "{...}" must be one of the four placeholders.
void checkPlaceholders(const std::string& text, int line)
{
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        // A "{" never closed is plain text; no later one can be closed either, so the scan ends.
        if (close == std::string::npos)
            return;
        const std::string name = text.substr(open, close - open + 1);
        const bool known = std::any_of(kPlaceholders.begin(), kPlaceholders.end(),
                                       [&](const Placeholder& p) { return name == p.name; });
        if (!known)
            throw PlanError(line, "marcador desconhecido " + name +
                                      " (há {unidade}, {operador}, {estacao} e {data}).");
    }
}

// The check sees each placeholder as a value of its kind; a word it rewrote
// (a file name made relative to the plan) keeps its placeholders, with what
// the check put before it.
void checkStep(PlanStep& step, const std::string& planFolder, const StepCheck& check)
{
    std::vector<std::string> words;
    for (const std::string& word : step.words)
        words.push_back(WithPlaceholders(word, sampleValues()));
    // Copied before the call, since check may rewrite words in place; the loop below compares the
    // two to find what changed.
    const std::vector<std::string> given = words;
    if (const auto refusal = check(words, planFolder))
        throw PlanError(step.line, *refusal);
    for (std::size_t i = 0; i < step.words.size() && i < words.size(); ++i) {
        if (words[i] == given[i])
            continue;
        // A word without placeholders takes the rewritten text whole. Otherwise only the added
        // prefix is taken: "{unidade}.txt", seen as "1.txt" and returned as "planos/1.txt", gains
        // the first 12 - 5 = 7 characters and becomes "planos/{unidade}.txt".
        if (step.words[i] == given[i])
            step.words[i] = words[i];
        else if (words[i].ends_with(given[i]))
            step.words[i] = words[i].substr(0, words[i].size() - given[i].size()) + step.words[i];
    }
}

// "nome:" and "continuar:"; false when the line is neither.
bool takeSetting(const std::string& text, int line, TestPlan& plan, bool& named)
{
    if (text.starts_with("nome:")) {
        // plan.name already holds the default from ParseTestPlan, so only this flag can tell that
        // a "nome:" line came before.
        if (named)
            throw PlanError(line, "o plano já tem nome.");
        plan.name = trimmed(std::string_view(text).substr(5));
        if (plan.name.empty())
            throw PlanError(line, "\"nome:\" sem o nome.");
        named = true;
        return true;
    }
    if (text.starts_with("continuar:")) {
        const std::string value = trimmed(std::string_view(text).substr(10));
        if (value != "sim" && value != "não" && value != "nao")
            throw PlanError(line, "\"continuar:\" pede sim ou não, não \"" + value + "\".");
        plan.continueOnFailure = value == "sim";
        return true;
    }
    return false;
}

PlanStep readStep(const std::string& text, int line)
{
    PlanStep step;
    step.line = line;
    step.text = text;
    const std::size_t arrow = text.find("=>");
    step.words = splitWords(text.substr(0, arrow), line);
    // The text arrives trimmed and not empty, and "" counts as a word, so an empty list means that
    // the line began with "=>".
    if (step.words.empty())
        throw PlanError(line, "falta o comando antes de \"=>\".");
    if (arrow != std::string::npos)
        step.expected = splitExpected(text.substr(arrow + 2), line);
    for (const std::string& word : step.words)
        checkPlaceholders(word, line);
    for (const std::string& expected : step.expected)
        checkPlaceholders(expected, line);
    return step;
}
} // namespace

// Settings and steps may be mixed, and steps keep the file's order. Each step is checked as soon
// as it is read, so the error names the earliest bad line, except that the encoding is settled for
// the whole file first. An empty check skips only that stage.
TestPlan ParseTestPlan(const std::string& bytes, const std::string& name, const std::string& planFolder,
                       const StepCheck& check)
{
    TestPlan plan;
    plan.name = name;
    // Taken over the raw bytes before decoding, so a change of encoding, comment or line end alone
    // gives another hash.
    plan.hash = Sha256Hex(bytes);
    bool named = false;
    const std::vector<std::string> lines = utf8Lines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int line = static_cast<int>(i + 1);
        const std::string text = trimmed(withoutComment(lines[i]));
        if (text.empty() || takeSetting(text, line, plan, named))
            continue;
        plan.steps.push_back(readStep(text, line));
        if (check)
            checkStep(plan.steps.back(), planFolder, check);
    }
    if (plan.steps.empty())
        throw PlanError(0, "o plano não tem passos.");
    return plan;
}

TestPlan ReadTestPlan(const std::string& path, const StepCheck& check)
{
    // Throws every time, which is why the code after each call, down to *bytes, can count on the
    // test having passed.
    const auto fail = [&](const std::string& reason) { throw PlanError(0, "\"" + path + "\": " + reason); };
    if (const char* unusable = UnusablePathReason(path))
        fail(std::string(unusable) + ".");
    const platform::PathKind kind = platform::KindOfPath(path);
    if (kind == platform::PathKind::Missing)
        fail("o arquivo não existe.");
    if (kind != platform::PathKind::Regular && kind != platform::PathKind::LinkToFile)
        fail("não é um arquivo comum.");
    std::string reason;
    const auto bytes = platform::ReadWholeFile(path, reason);
    if (!bytes)
        fail(reason);
    if (bytes->size() > kMostPlanBytes)
        fail("grande demais para um plano (mais de 1 MB).");
    const std::filesystem::path file = platform::PathFromUtf8(path);
    // For "planos/final.txt" the default name is "final" and the folder "planos".
    return ParseTestPlan(*bytes, platform::Utf8FromPath(file.stem()), platform::Utf8FromPath(file.parent_path()),
                         check);
}

// Goes through the text once, and inserted values are not searched again: a unit of "{data}" stays
// as those six characters. Braces that match no name are copied as they are.
std::string WithPlaceholders(const std::string& text, const PlanValues& values)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto found = std::find_if(kPlaceholders.begin(), kPlaceholders.end(), [&](const Placeholder& p) {
            return std::string_view(text).substr(i).starts_with(p.name);
        });
        if (found == kPlaceholders.end()) {
            out.push_back(text[i++]);
            continue;
        }
        out += values.*found->value;
        i += std::string_view(found->name).size();
    }
    return out;
}

// Looks step by step, then in table order inside a step: one holding "{data} {unidade}" with both
// values empty reports "{unidade}". Expected texts count as well as words.
std::optional<std::string> MissingPlanValue(const TestPlan& plan, const PlanValues& values)
{
    for (const PlanStep& step : plan.steps) {
        std::vector<std::string> texts = step.words;
        texts.insert(texts.end(), step.expected.begin(), step.expected.end());
        for (const auto& placeholder : kPlaceholders)
            for (const std::string& text : texts)
                if (text.find(placeholder.name) != std::string::npos && (values.*placeholder.value).empty())
                    return std::string(placeholder.name);
    }
    return std::nullopt;
}

void CheckPlanValues(const TestPlan& plan, const PlanValues& values, const StepCheck& check)
{
    for (const PlanStep& step : plan.steps) {
        // A plan of one step, so that a missing value can be tied to this step's line.
        TestPlan one;
        one.steps = {step};
        if (const auto missing = MissingPlanValue(one, values))
            throw PlanError(step.line, "o plano usa " + *missing + " e falta o seu valor.");
        std::vector<std::string> words;
        for (const std::string& word : step.words)
            words.push_back(WithPlaceholders(word, values));
        // Unchanged words were already open to the check in ParseTestPlan, so only steps whose
        // words took a value are checked again.
        if (words == step.words || !check)
            continue;
        // Rewrites made here land in the local words and are dropped with them; the plan itself
        // stays as parsed.
        if (const auto refusal = check(words, {}))
            throw PlanError(step.line, *refusal);
    }
}

} // namespace vr52lq
