/*
 * Reads and writes reader profiles as sectioned key=value text. Reading checks the path, type and
 * size, loads the lines and passes them to a parser that walks them with one cursor; the parser
 * sends each entry to its section's handler and stops at the first refusal. Writing builds the
 * lines in the order the parser needs, above all the records directly after their count. Entries
 * with unknown keys travel in the profile and go back under their own section. Refusals return as
 * text, while a file that cannot be read or written raises FileError.
 */
#include "formats/reader_profile_file.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "files/path_reason.h"
#include "formats/profile_values.h"
#include "files/text_file.h"
#include "os/utf8_path.h"
#include "text/win1252.h"

namespace vr52lq {
namespace {

namespace pv = profile_values;

constexpr std::string_view kHeaderSection = "Perfil VR52LQ";
constexpr std::string_view kSettingsSection = "Ajustes";
constexpr std::string_view kListSection = "Lista";
constexpr std::string_view kFormat = "1";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::size_t kTagDigits = 6;
// 0x10000 bytes at 16 per record hold 4096 records, the limit used for "registros".
constexpr std::size_t kMemoryBytes = 0x10000;
constexpr std::size_t kRecordBytes = 16;
// A profile holds settings and at most a whole memory of records: some
// 100 KB; anything much larger is not a profile.
constexpr std::uintmax_t kMaxProfileFileBytes = 1024 * 1024;

// The result is a view into `text`, so it must not outlive the string behind it.
std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A UTF-8 text for the file; a character the code page cannot hold becomes
// "?" (these are the port's name and the like, told, never applied).
std::string FileText(const std::string& utf8)
{
    std::string bytes;
    if (Utf8ToWin1252(utf8, bytes))
        return bytes;
    // Anything the failed conversion left behind goes, since the loop rebuilds the text from its
    // first character.
    bytes.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many bytes the character takes, so that a character is replaced
        // by one "?" and not one per byte. A lead of E2 is below F0, which gives three.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::string one;
        bytes += Utf8ToWin1252(utf8.substr(i, length), one) ? one : "?";
        i += length;
    }
    return bytes;
}

std::string LinePrefix(int line)
{
    return "Linha " + std::to_string(line) + ": ";
}

// Reads the file's lines one by one into the profile; the first refusal ends it.
class ProfileParser {
public:
    // Both arguments are held by reference and must outlive the parser.
    ProfileParser(const std::vector<std::string>& lines, ReaderProfile& profile) : lines_(lines), profile_(profile) {}

    std::string Parse()
    {
        // Tested before the header, because the mark would make the header comparison fail and
        // give a less useful reason.
        if (!lines_.empty() && lines_[0].starts_with(kUtf8Mark))
            return "O arquivo foi gravado em UTF-8; um perfil é texto Windows-1252 (ANSI), como o programa o grava.";
        if (lines_.empty() || Trimmed(lines_[0]) != kProfileHeader)
            return std::string("O arquivo não é um perfil do leitor: a primeira linha deve ser ") + kProfileHeader +
                   ".";
        // The first line has opened this section already. Recording it makes a second header
        // further down a repeated section.
        section_ = kHeaderSection;
        sections_.insert(section_);
        // The cursor moves on before the line is parsed, so that TakeRecords finds it at the first
        // record and can carry it past the whole list.
        for (next_ = 1; next_ < lines_.size() && refusal_.empty();)
            ParseLine(lines_[next_++]);
        if (refusal_.empty())
            Finish();
        return refusal_;
    }

private:
    // The cursor counts from 0 and is already one ahead, which equals the line's number from 1:
    // after lines_[4] is taken, next_ is 5. This stops holding once TakeRecords has moved the
    // cursor.
    int LineNumber() const { return static_cast<int>(next_); } // of the line just taken

    void Refuse(std::string reason)
    {
        if (refusal_.empty())
            refusal_ = std::move(reason);
    }

    void ParseLine(std::string_view raw)
    {
        const std::string_view line = Trimmed(raw);
        // Blank lines and comments are not stored, so a profile that is read and written again
        // comes out without them.
        if (line.empty() || line.front() == ';' || line.front() == '#')
            return;
        if (line.front() == '[') {
            OpenSection(line);
            return;
        }
        // Splits at the first "=", so "a=b=c" has the key "a" and the value "b=c".
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            Refuse(LinePrefix(LineNumber()) + "esperava chave=valor, não \"" + Win1252ToUtf8(line) + "\".");
            return;
        }
        Entry(std::string(Trimmed(line.substr(0, equals))), std::string(Trimmed(line.substr(equals + 1))));
    }

    void OpenSection(std::string_view line)
    {
        // The length test catches a lone "[", and keeps the subtraction below from wrapping.
        if (line.size() < 2 || line.back() != ']') {
            Refuse(LinePrefix(LineNumber()) + "seção sem o \"]\" do fim: " + Win1252ToUtf8(line) + ".");
            return;
        }
        section_ = std::string(Trimmed(line.substr(1, line.size() - 2)));
        if (!sections_.insert(section_).second)
            Refuse(LinePrefix(LineNumber()) + "a seção [" + Win1252ToUtf8(section_) + "] aparece duas vezes.");
    }

    void Entry(const std::string& key, const std::string& value)
    {
        // Built before Known runs, because a "registros" entry moves the cursor and the line
        // number would then be that of a later line.
        const std::string where = LinePrefix(LineNumber()) + Win1252ToUtf8(key) + "=" + Win1252ToUtf8(value) + ": ";
        // The line feed cannot occur in a line read from a file, so two different pairs of section
        // and key never join to the same text. The same key may appear in different sections, and
        // unknown keys are held to the rule as well.
        if (!keys_.insert(section_ + "\n" + key).second) {
            Refuse(where + "a chave aparece duas vezes na seção.");
            return;
        }
        std::string reason;
        if (!Known(key, value, reason))
            profile_.unknown.push_back({section_, key, value, LineNumber()});
        if (!reason.empty())
            Refuse(where + reason);
    }

    // False for a key this program does not know; `reason` says why a known
    // key's value is refused.
    bool Known(const std::string& key, const std::string& value, std::string& reason)
    {
        if (section_ == kHeaderSection)
            return HeaderEntry(key, value, reason);
        if (section_ == kSettingsSection) {
            // A known key counts as known even when its value is refused; otherwise it would also
            // be stored among the unknown entries.
            const pv::SettingKey* setting = pv::FindSettingKey(key);
            if (setting)
                reason = setting->read(value, profile_.settings);
            return setting != nullptr;
        }
        if (section_ == kListSection)
            return ListEntry(key, value, reason);
        // In a section this program does not know, every key is unknown and is kept with its
        // section's name.
        return false;
    }

    bool HeaderEntry(const std::string& key, const std::string& value, std::string& reason)
    {
        if (key == "formato") {
            if (value != kFormat)
                reason = "esta versão do programa lê perfis de formato 1.";
        } else if (key == "salvo_em") {
            profile_.savedAt = Win1252ToUtf8(value);
        } else if (key == "porta") {
            profile_.port = Win1252ToUtf8(value);
        } else if (key == "numero_de_serie") {
            profile_.serialNumber = Win1252ToUtf8(value);
        } else {
            return false;
        }
        return true;
    }

    bool ListEntry(const std::string& key, const std::string& value, std::string& reason)
    {
        // Any key in this section, even an unknown one, brings the list into being, and Finish
        // then demands both the address and the records. A bare [Lista] heading with no keys
        // leaves the profile without a list.
        ProfileList& list = profile_.list ? *profile_.list : profile_.list.emplace();
        if (key == "endereco") {
            const auto address = pv::HexNumber(value, 4);
            if (!address)
                reason = "o endereço deve ter de 1 a 4 dígitos hexadecimais, de $0000 a $FFFF.";
            else
                list.address = static_cast<int32_t>(*address);
            return true;
        }
        if (key != "registros")
            return false;
        const auto count = pv::DecimalNumber(value);
        if (!count || static_cast<std::size_t>(*count) > kMemoryBytes / kRecordBytes)
            reason = "o número de registros deve ir de 0 a 4096.";
        else
            reason = TakeRecords(static_cast<std::size_t>(*count), list);
        return true;
    }

    // The `count` lines after "registros=" are the records.
    std::string TakeRecords(std::size_t count, ProfileList& list)
    {
        list.records.clear();
        // Records are taken raw, without ParseLine: they are not trimmed, and a blank or comment
        // line among them is refused as a bad record.
        for (std::size_t k = 0; k < count; ++k, ++next_) {
            if (next_ >= lines_.size())
                return "a lista acaba no fim do arquivo com " + std::to_string(k) + " dos " + std::to_string(count) +
                       " registros.";
            std::string reason;
            const auto record = Record(lines_[next_], reason);
            if (!record) {
                // The cursor still stands on the bad record, so its number from 1 is next_ + 1.
                // Refusing here names that line; the empty return keeps Entry from adding a reason
                // under the "registros" line.
                Refuse(LinePrefix(static_cast<int>(next_ + 1)) + "registro " + std::to_string(k + 1) + " da lista: " +
                       reason);
                return {};
            }
            list.records.push_back(*record);
        }
        // Set only once the full count is in. "registros=0" sets it too, so an empty list differs
        // from no list.
        recordsTaken_ = true;
        return {};
    }

    // Six hexadecimal digits, "*", at most 13 characters of description
    // (blanks past the 13th are let go: an editor may have added them).
    static std::optional<TagRecord> Record(std::string_view line, std::string& reason)
    {
        // The length test comes first because the rest indexes into the line. Digits are tested
        // one at a time since HexNumber allows a leading "$": taken as a pair, "$5" would pass as
        // 5.
        const bool shaped = line.size() > kTagDigits && line[kTagDigits] == '*' &&
                            std::all_of(line.begin(), line.begin() + kTagDigits,
                                        [](char c) { return pv::HexNumber(std::string_view(&c, 1), 1).has_value(); });
        if (!shaped) {
            reason = "deve começar com seis dígitos hexadecimais e \"*\".";
            return std::nullopt;
        }
        TagRecord record{};
        for (std::size_t i = 0; i < kTagBytes; ++i)
            record[i] = static_cast<uint8_t>(*pv::HexNumber(line.substr(2 * i, 2), 2));
        std::string_view description = line.substr(kTagDigits + 1);
        if (description.size() > kDescriptionBytes) {
            // Only spaces may follow the 13th character; a tab there is refused like any other
            // character.
            if (description.find_first_not_of(' ', kDescriptionBytes) != std::string_view::npos) {
                reason = "a descrição tem mais de 13 caracteres.";
                return std::nullopt;
            }
            description = description.substr(0, kDescriptionBytes);
        }
        // A shorter description is padded with blanks, so the record has no zero bytes after the
        // tag number.
        std::fill(record.begin() + kTagBytes, record.end(), ' ');
        std::copy(description.begin(), description.end(), record.begin() + kTagBytes);
        return record;
    }

    void Finish()
    {
        if (!profile_.list)
            return;
        // The address is looked up among the keys seen, in the form Entry stores them, because its
        // default of 0 is also a valid address and cannot show that the line was missing.
        if (!recordsTaken_ || !keys_.count(std::string(kListSection) + "\nendereco")) {
            Refuse("A seção [Lista] deve ter endereco e registros.");
            return;
        }
        const std::size_t bytes = profile_.list->records.size() * kRecordBytes;
        // The list may end exactly at the top of memory. From $FFF0 (65520) one record reaches
        // 65536 and fits; two reach 65552 and are refused, with the reason saying that 1 fits.
        if (static_cast<std::size_t>(profile_.list->address) + bytes > kMemoryBytes)
            Refuse("A lista de " + std::to_string(profile_.list->records.size()) +
                   " registros não cabe na memória do leitor a partir do endereço " +
                   pv::HexText(static_cast<uint32_t>(profile_.list->address), 4) + " (cabem " +
                   std::to_string((kMemoryBytes - static_cast<std::size_t>(profile_.list->address)) / kRecordBytes) +
                   ").");
    }

    const std::vector<std::string>& lines_;
    ReaderProfile& profile_;
    std::size_t next_ = 0;
    std::string section_;
    std::set<std::string> sections_;
    std::set<std::string> keys_; // section and key, to refuse a key given twice
    bool recordsTaken_ = false;
    std::string refusal_;
};

// Entries keep the order they have in the profile. Key and value were trimmed on reading, so
// blanks around the "=" are not restored.
void AppendUnknown(const ReaderProfile& profile, std::string_view section, std::vector<std::string>& lines)
{
    for (const ProfileUnknownEntry& entry : profile.unknown) {
        if (entry.section == section)
            lines.push_back(entry.key + "=" + entry.value);
    }
}

bool KnownSection(std::string_view section)
{
    return section == kHeaderSection || section == kSettingsSection || section == kListSection;
}

} // namespace

std::vector<std::string> ProfileFileLines(const ReaderProfile& profile)
{
    std::vector<std::string> lines{kProfileHeader, "formato=" + std::string(kFormat),
                                   "salvo_em=" + FileText(profile.savedAt), "porta=" + FileText(profile.port),
                                   "numero_de_serie=" + FileText(profile.serialNumber)};
    // Unknown entries go out before the next heading; placed after it, they would be read back as
    // part of another section.
    AppendUnknown(profile, kHeaderSection, lines);
    lines.insert(lines.end(), {"", "[" + std::string(kSettingsSection) + "]"});
    for (const pv::SettingKey& setting : pv::SettingKeys()) {
        if (const auto value = setting.write(profile.settings))
            lines.push_back(std::string(setting.key) + "=" + *value);
    }
    AppendUnknown(profile, kSettingsSection, lines);
    if (profile.list) {
        lines.insert(lines.end(), {"", "[" + std::string(kListSection) + "]",
                                   "endereco=" + pv::HexText(static_cast<uint32_t>(profile.list->address), 4),
                                   "registros=" + std::to_string(profile.list->records.size())});
        // The records must follow "registros=" with nothing between, as the parser takes exactly
        // that many lines after it. Unknown keys of the section therefore come last.
        for (const TagRecord& record : profile.list->records)
            lines.push_back(LineFromRecord(record));
        AppendUnknown(profile, kListSection, lines);
    }
    std::set<std::string> others;
    for (const ProfileUnknownEntry& entry : profile.unknown) {
        // The first entry of an unknown section writes the heading and all entries of that
        // section; later ones find the name in the set and add nothing. This keeps a section from
        // appearing twice, which the parser refuses.
        if (!KnownSection(entry.section) && others.insert(entry.section).second) {
            lines.insert(lines.end(), {"", "[" + entry.section + "]"});
            AppendUnknown(profile, entry.section, lines);
        }
    }
    return lines;
}

std::string ParseProfileLines(const std::vector<std::string>& lines, ReaderProfile& profile)
{
    // Clears what the caller's profile held, so that settings missing from the file stay unset.
    // After a refusal it may hold the part already read, so use it only when the result is empty.
    profile = ReaderProfile{};
    return ProfileParser(lines, profile).Parse();
}

void WriteProfileFile(const std::string& path, const ReaderProfile& profile)
{
    WriteTextLines(path, ProfileFileLines(profile));
}

std::string ReadProfileFile(const std::string& path, ReaderProfile& profile)
{
    namespace fs = std::filesystem;
    if (const char* unusable = UnusablePathReason(path))
        return path + ": " + unusable + ".";
    std::error_code error;
    // Follows links, so a link to a plain file is accepted.
    const fs::file_status status = fs::status(platform::PathFromUtf8(path), error);
    if (status.type() == fs::file_type::not_found)
        return "O arquivo " + path + " não existe.";
    if (status.type() != fs::file_type::regular)
        return path + " não é um arquivo comum.";
    const std::uintmax_t size = fs::file_size(platform::PathFromUtf8(path), error);
    // A size that cannot be told refuses nothing here; the read that follows decides.
    if (!error && size > kMaxProfileFileBytes)
        return "O arquivo " + path + " tem " + std::to_string(size) + " bytes: grande demais para um perfil.";
    // A profile a person edited may come back saved as UTF-8, read as a list file is.
    std::vector<std::string> lines;
    // A FileError from this call is not caught, so callers must handle both the exception and the
    // returned reason.
    std::string reason = ReadTextLinesAsWin1252(path, lines);
    if (reason.empty())
        reason = ParseProfileLines(lines, profile);
    return reason.empty() ? reason : path + ": " + reason;
}

} // namespace vr52lq
