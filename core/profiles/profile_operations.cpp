#include "profiles/profile_operations.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "files/file_error.h"
#include "formats/reader_profile_file.h"
#include "files/text_file.h"
#include "link/port_names.h"
#include "profiles/profile_list_lines.h"
#include "profiles/profile_settings.h"
#include "reports/list_transfer_report.h"
#include "reports/report_lines.h"
#include "host/local_time.h"
#include "reader/reader_commands.h"
#include "reader/tag_list_transfer.h"
#include "text/win1252.h"

namespace vr52lq {
namespace {

namespace pt = profile_text;
using profile_settings::ReaderSetting;
using profile_settings::ReaderSettings;
using profile_settings::Whole;

constexpr const char* kNotInProfile = "não está no perfil; o leitor fica como está";
constexpr const char* kCancelled = "cancelado pelo técnico";
constexpr const char* kMayHoldIt = " A resposta não chegou: o leitor pode tê-lo gravado.";

// The list transfer asks the run whether to stop, for as long as this lives.
class ListStopsWhenAsked {
public:
    explicit ListStopsWhenAsked(const ProfileRun& run) { SetListCancel(run.stopAsked); }
    ~ListStopsWhenAsked() { SetListCancel({}); }
    ListStopsWhenAsked(const ListStopsWhenAsked&) = delete;
    ListStopsWhenAsked& operator=(const ListStopsWhenAsked&) = delete;
};

// What the three operations share: the run, byERR, the lines so far.
class Session {
public:
    Session(const ProfileRun& run, uint8_t& err) : run_(run), err_(err) {}

    ProfileResult result;

protected:
    // Asks the technician's stop before a step; true ends the operation.
    bool StopAsked()
    {
        if (!run_.stopAsked || !run_.stopAsked())
            return false;
        result.cancelled = true;
        return true;
    }

    // Why the last command failed; a write answered without "OK" leaves byERR 0.
    std::string Reason(bool writing) const
    {
        if (result.cancelled)
            return kCancelled;
        if (writing && err_ == 0)
            return "o leitor recusou o valor, byERR = 00";
        return CommErrorText(err_);
    }

    // "Parou ao gravar Facility code: ...", "Falha ao ler a lista, bloco 3 de 75 ($B100): ...",
    // "Cancelado pelo técnico antes de conferir Cabeça."
    std::string StopText(const char* verb, const std::string& what, bool writing) const
    {
        if (result.cancelled)
            return std::string("Cancelado pelo técnico antes de ") + verb + " " + what + ".";
        return std::string(writing ? "Parou ao " : "Falha ao ") + verb + " " + what + ": " + Reason(writing) + ".";
    }

    ProfileLine* Line(const std::string& setting)
    {
        for (ProfileLine& line : result.lines) {
            if (line.setting == setting)
                return &line;
        }
        return nullptr;
    }

    // One line for each value the setting shows. A value the profile leaves
    // out of a setting it gives in part is told with `absentNote`, when given.
    void AddLines(const ReaderSetting& setting, const ProfileSettings& profile, ProfileStep step,
                  const std::string& note = {}, const char* absentNote = nullptr)
    {
        for (const auto& shown : setting.shown) {
            if (!shown.name)
                continue;
            const std::optional<std::string> value = shown.value(profile);
            if (!value && absentNote) {
                result.lines.push_back({shown.name, "", "", ProfileStep::Told, absentNote});
                continue;
            }
            const std::string text = value.value_or("");
            result.lines.push_back({shown.name, text, step == ProfileStep::Read ? text : "", step, note});
        }
    }

    // The setting's lines that carry a value of the profile (a told line is
    // a half the profile leaves out).
    template <typename Each>
    void ForGivenLines(const ReaderSetting& setting, Each each)
    {
        for (const auto& shown : setting.shown) {
            ProfileLine* line = shown.name ? Line(shown.name) : nullptr;
            if (line && line->step != ProfileStep::Told)
                each(*line, shown);
        }
    }

    void MarkLines(const ReaderSetting& setting, ProfileStep step, const std::string& note = {})
    {
        ForGivenLines(setting, [&](ProfileLine& line, const auto&) {
            line.step = step;
            line.note = note;
        });
    }

    // Reader values beside the profile's: Same (or `alike`) or Different.
    void Judge(const ReaderSetting& setting, const ProfileSettings& reader, ProfileStep alike)
    {
        ForGivenLines(setting, [&](ProfileLine& line, const auto& shown) {
            line.reader = shown.value(reader).value_or("");
            const bool same = line.reader == line.profile;
            line.step = same ? alike : ProfileStep::Different;
            result.differs = result.differs || !same;
        });
    }

    // The reader's own serial number, said beside the profile's; false when it
    // could not be read (nothing has been sent but this).
    bool TellReaderSerial(const ReaderProfile& profile)
    {
        std::string serial;
        if (!CmdReadSerialNumber(serial, err_)) {
            result.lines.push_back({pt::kSerialNumber, profile.serialNumber, "", ProfileStep::Failed, Reason(false)});
            result.failure = StopText("ler", "o número de série do leitor", false) + " Nada foi gravado.";
            return false;
        }
        const std::string origin = profile.serialNumber.empty() ? "" : "; o perfil veio do " + profile.serialNumber;
        result.lines.push_back({pt::kSerialNumber, profile.serialNumber, serial, ProfileStep::Told,
                                "leitor " + serial + origin + " (o número de série nunca é aplicado)"});
        return true;
    }

    void TellUnknownKeys(const ReaderProfile& profile)
    {
        for (const ProfileUnknownEntry& entry : profile.unknown) {
            // Built by appending: GCC 12 takes `"[" + text` for an overlapping copy (-Wrestrict).
            std::string name = "[";
            name.append(Win1252ToUtf8(entry.section)).append("] ").append(Win1252ToUtf8(entry.key));
            const std::string value = Win1252ToUtf8(entry.value);
            result.lines.push_back({std::move(name), value, "", ProfileStep::Told,
                                    value + " (chave desconhecida: mantida no arquivo, não usada)"});
        }
    }

    // Reads the reader's list (`verb`: "ler", "conferir"); false with the
    // failure said and the list's line set to `failed`.
    bool DownloadList(const char* verb, int32_t& address, std::vector<TagRecord>& records,
                      ProfileStep failed = ProfileStep::Failed)
    {
        if (StopAsked()) {
            result.failure = StopText(verb, "a lista", false);
            return false;
        }
        const ListStopsWhenAsked stops(run_);
        if (DownloadTagRecords(address, records, err_))
            return true;
        result.cancelled = result.cancelled || ListTransferCancelled();
        if (ProfileLine* line = Line(pt::kList)) {
            line->step = failed;
            line->note = Reason(false);
        }
        result.failure = StopText(verb, ListStopPlace(address), false);
        return false;
    }

    // "a lista, bloco 12 de 75 ($B580)", or its address and count, for the
    // transfer that just stopped.
    static std::string ListStopPlace(int32_t address)
    {
        const ListTransferProgress progress = LastListTransferProgress();
        if (!progress.addressAndCount)
            return "a lista (endereço e contagem)";
        return "a lista, bloco " + std::to_string(progress.blocks + 1) + " de " +
               std::to_string(ListBlocks(progress.records)) +
               " (" + pt::Address(address + static_cast<int32_t>(progress.blocks * kListBlockBytes)) + ")";
    }

    const ProfileRun& run_;
    uint8_t& err_;
};

class Saver : public Session {
public:
    using Session::Session;

    void Run(const std::string& path, int32_t portNumber, std::optional<int32_t> relayTimeMs)
    {
        // A file that cannot be written is told before the list takes a minute.
        CheckWritableTarget(path);
        if (!ReadSerial() || !ReadSettings(relayTimeMs) || !ReadList())
            return;
        profile_.savedAt = LocalTimeStampText(std::time(nullptr));
        profile_.port = "COM " + std::to_string(portNumber) + " (" + DeviceForPort(portNumber).path + ")";
        KeepUnknownKeysOf(path);
        WarnIfNotApplicable();
        WriteProfileFile(path, profile_);
        result.lines.push_back({"Arquivo", "", "", ProfileStep::Told, path});
        result.done = true;
    }

private:
    bool Failed(const std::string& what)
    {
        result.failure = StopText("ler", what, false) + " O perfil não foi gravado.";
        return false;
    }

    bool ReadSerial()
    {
        if (!CmdReadSerialNumber(profile_.serialNumber, err_))
            return Failed("o número de série");
        result.lines.push_back({pt::kSerialNumber, profile_.serialNumber, profile_.serialNumber, ProfileStep::Told,
                                profile_.serialNumber + " (guardado no perfil; nunca é gravado em outro leitor)"});
        return true;
    }

    bool ReadSettings(std::optional<int32_t> relayTimeMs)
    {
        for (const ReaderSetting& setting : ReaderSettings()) {
            if (!setting.read) {
                profile_.settings.relayTimeMs = relayTimeMs;
                if (relayTimeMs)
                    AddLines(setting, profile_.settings, ProfileStep::Given, "dado ao salvar; o leitor não o informa");
                else
                    AddLines(setting, profile_.settings, ProfileStep::Told,
                             "fora do perfil: o leitor não o informa e nenhum valor foi dado");
                continue;
            }
            if (StopAsked() || !setting.read(profile_.settings, err_))
                return Failed(setting.shown[0].name);
            AddLines(setting, profile_.settings, ProfileStep::Read);
        }
        return true;
    }

    bool ReadList()
    {
        if (!run_.withList) {
            result.lines.push_back({pt::kList, "", "", ProfileStep::Told, "fora do perfil, a pedido"});
            return true;
        }
        result.lines.push_back({pt::kList, "", "", ProfileStep::Read, ""});
        ProfileList& list = profile_.list.emplace();
        if (!DownloadList("ler", list.address, list.records)) {
            result.failure += " O perfil não foi gravado.";
            return false;
        }
        result.lines.back().profile = result.lines.back().reader = ListSummary(list.address, list.records.size());
        return true;
    }

    // A profile saved again over itself keeps what the technician added to it
    // that this program does not know (a note on the site, say).
    void KeepUnknownKeysOf(const std::string& path)
    {
        ReaderProfile before;
        try {
            if (!FileExists(path) || !ParseProfileLines(ReadTextLines(path), before).empty())
                return;
        } catch (const FileError&) {
            return; // the write says what is wrong with the file
        }
        profile_.unknown = before.unknown;
        TellUnknownKeys(profile_);
    }

    // What the reader holds may be what no reader can be given (a head
    // address outside $80..$83, a description holding a line break): the
    // profile is kept all the same, and the technician told at once.
    void WarnIfNotApplicable()
    {
        ReaderProfile again;
        const std::string refusal = ParseProfileLines(ProfileFileLines(profile_), again);
        if (!refusal.empty())
            result.lines.push_back({"Atenção", "", "", ProfileStep::Told,
                                    "este perfil não poderá ser aplicado como está: " + refusal});
    }

    ReaderProfile profile_;
};

class Applier : public Session {
public:
    Applier(const ReaderProfile& profile, const ProfileRun& run, uint8_t& err) : Session(run, err), profile_(profile) {}

    void Run()
    {
        if (!TellReaderSerial(profile_))
            return;
        Plan();
        if (!WriteSettings(false) || !WriteList())
            return;
        if (run_.verify && !CheckBeforeHead())
            return;
        if (!WriteSettings(true))
            return;
        if (result.differs) {
            result.failure = "A conferência achou diferenças: o leitor não guardou tudo o que foi gravado." + Written();
            return;
        }
        result.done = true;
    }

private:
    void Plan()
    {
        for (const ReaderSetting& setting : ReaderSettings())
            AddLines(setting, profile_.settings,
                     setting.present(profile_.settings) ? ProfileStep::NotWritten : ProfileStep::Told,
                     setting.present(profile_.settings) ? "" : kNotInProfile, kNotInProfile);
        if (!profile_.list)
            result.lines.push_back({pt::kList, "", "", ProfileStep::Told, kNotInProfile});
        else
            result.lines.push_back({pt::kList, ListSummary(profile_.list->address, profile_.list->records.size()), "",
                                    HasList() ? ProfileStep::NotWritten : ProfileStep::Told,
                                    HasList() ? "" : "não gravada, a pedido; a do leitor fica como está"});
        TellUnknownKeys(profile_);
    }

    bool HasList() const { return profile_.list && run_.withList; }

    std::string Written() const
    {
        if (written_.empty())
            return " Nada foi gravado no leitor.";
        std::string names;
        for (const std::string& name : written_)
            names += (names.empty() ? "" : ", ") + name;
        return " Já gravados no leitor: " + names + ".";
    }

    bool WriteSettings(bool afterList)
    {
        for (const ReaderSetting& setting : ReaderSettings()) {
            if (setting.afterList != afterList || !setting.present(profile_.settings))
                continue;
            const std::string name = SettingName(setting);
            if (StopAsked())
                return StoppedWriting(setting, name);
            ProfileSettings values = profile_.settings;
            if (!Whole(setting, values) && !KeepWhatIsLeftOut(setting, values))
                return false;
            if (!setting.write(values, err_))
                return StoppedWriting(setting, name);
            written_.push_back(name);
            const bool uncheckable = run_.verify && !setting.read;
            MarkLines(setting, uncheckable ? ProfileStep::WrittenUncheckable : ProfileStep::Written);
            if (afterList && run_.verify && !Check(setting))
                return false;
        }
        return true;
    }

    // A write that did not go through. One whose reply never came whole may
    // still have reached the reader: the lines say so.
    bool StoppedWriting(const ReaderSetting& setting, const std::string& name)
    {
        const bool mayHold = !result.cancelled && RequestMayHaveTakenEffect(err_);
        MarkLines(setting, mayHold ? ProfileStep::Unanswered : ProfileStep::Failed, Reason(true));
        result.failure = StopText("gravar", name, true) + (mayHold ? kMayHoldIt : "") + Written();
        return false;
    }

    // Fills in, from the reader, the values a setting given in part leaves
    // out (the reader keeps the protocol and "Enviar o tempo todo" as one):
    // they are kept as the reader holds them, and their lines say which.
    bool KeepWhatIsLeftOut(const ReaderSetting& setting, ProfileSettings& values)
    {
        ProfileSettings reader;
        if (!setting.read(reader, err_)) {
            MarkLines(setting, ProfileStep::Failed, Reason(false));
            const std::string given = GivenNames(setting, true);
            result.failure = StopText("ler", GivenNames(setting, false) + ", que o perfil não traz e o leitor guarda "
                                      "junto com " + given, false) + " " + given + ": não gravado." + Written();
            return false;
        }
        setting.keep(values, reader);
        for (const auto& shown : setting.shown) {
            ProfileLine* line = shown.name ? Line(shown.name) : nullptr;
            if (line && line->step == ProfileStep::Told) {
                line->reader = shown.value(reader).value_or("");
                line->note = std::string(kNotInProfile) + " (" + line->reader + ")";
            }
        }
        return true;
    }

    // The setting by its first name; given in part, by the part given.
    std::string SettingName(const ReaderSetting& setting) const
    {
        return Whole(setting, profile_.settings) ? setting.shown[0].name : GivenNames(setting, true);
    }

    // The names of the setting's values the profile gives (or leaves out).
    std::string GivenNames(const ReaderSetting& setting, bool given) const
    {
        std::string names;
        for (const auto& shown : setting.shown) {
            if (shown.name && shown.value(profile_.settings).has_value() == given)
                names += (names.empty() ? "" : ", ") + std::string(shown.name);
        }
        return names;
    }

    bool WriteList()
    {
        if (!HasList())
            return true;
        const ProfileList& list = *profile_.list;
        ProfileLine& line = *Line(pt::kList);
        if (StopAsked()) {
            line.step = ProfileStep::Failed;
            line.note = kCancelled;
            result.failure = StopText("gravar", "a lista", true) + Written();
            return false;
        }
        bool sent = false;
        {
            const ListStopsWhenAsked stops(run_);
            sent = UploadTagRecords(list.address, list.records, err_);
        }
        if (sent) {
            line.step = ProfileStep::Written;
            written_.push_back(pt::kList);
            return true;
        }
        result.cancelled = ListTransferCancelled();
        line.step = ProfileStep::Failed;
        line.note = Reason(true);
        if (!LastListRefusal().empty())
            result.failure = LastListRefusal() + Written();
        else
            result.failure = StopText("gravar", ListStopPlace(list.address), true) +
                             (!result.cancelled && RequestMayHaveTakenEffect(err_) ? kMayHoldIt : "") + Written() +
                             LeftIncomplete(list);
        return false;
    }

    // The list address and count go first: a list stopped halfway leaves
    // the reader with the new count and only some of the blocks.
    static std::string LeftIncomplete(const ProfileList& list)
    {
        const ListTransferProgress progress = LastListTransferProgress();
        if (!progress.addressAndCount)
            return {};
        return " A lista do leitor ficou incompleta: endereço " + pt::Address(list.address) + ", contagem de " +
               std::to_string(list.records.size()) + " registros e " + std::to_string(progress.blocks) + " dos " +
               std::to_string(ListBlocks(list.records.size())) + " blocos gravados.";
    }

    // Reads back one setting; false when it could not be read.
    bool Check(const ReaderSetting& setting)
    {
        if (!setting.read)
            return true;
        ProfileSettings reader;
        if (StopAsked() || !setting.read(reader, err_)) {
            // The reader took the write ("OK"); only its reading back failed.
            MarkLines(setting, ProfileStep::CheckFailed, Reason(false));
            result.failure = StopText("conferir", SettingName(setting), false) + Written();
            return false;
        }
        Judge(setting, reader, ProfileStep::Checked);
        return true;
    }

    // Everything written so far, read back before the head address changes.
    bool CheckBeforeHead()
    {
        for (const ReaderSetting& setting : ReaderSettings()) {
            if (!setting.afterList && setting.present(profile_.settings) && !Check(setting))
                return false;
        }
        if (HasList() && !CheckList())
            return false;
        if (!result.differs)
            return true;
        result.failure = "A conferência achou diferenças: o leitor não guardou tudo o que foi gravado." + Written();
        if (profile_.settings.headAddress)
            result.failure += " A cabeça não foi gravada.";
        return false;
    }

    bool CheckList()
    {
        int32_t address = 0;
        std::vector<TagRecord> records;
        if (!DownloadList("conferir", address, records, ProfileStep::CheckFailed)) {
            result.failure += Written();
            return false;
        }
        JudgeList(*profile_.list, address, records, ProfileStep::Checked, result);
        return true;
    }

    const ReaderProfile& profile_;
    std::vector<std::string> written_;
};

class Comparer : public Session {
public:
    Comparer(const ReaderProfile& profile, const ProfileRun& run, uint8_t& err)
        : Session(run, err), profile_(profile)
    {
    }

    void Run()
    {
        if (!TellReaderSerial(profile_))
            return;
        for (const ReaderSetting& setting : ReaderSettings()) {
            if (!CompareSetting(setting))
                return;
        }
        if (!CompareList())
            return;
        TellUnknownKeys(profile_);
        result.done = true;
    }

private:
    bool CompareSetting(const ReaderSetting& setting)
    {
        if (!setting.present(profile_.settings)) {
            AddLines(setting, profile_.settings, ProfileStep::Told, "não está no perfil");
            return true;
        }
        AddLines(setting, profile_.settings, setting.read ? ProfileStep::Same : ProfileStep::Uncheckable, {},
                 "não está no perfil");
        if (!setting.read)
            return true;
        ProfileSettings reader;
        if (StopAsked() || !setting.read(reader, err_)) {
            MarkLines(setting, ProfileStep::Failed, Reason(false));
            result.failure = StopText("ler", setting.shown[0].name, false);
            return false;
        }
        Judge(setting, reader, ProfileStep::Same);
        return true;
    }

    bool CompareList()
    {
        if (!profile_.list) {
            result.lines.push_back({pt::kList, "", "", ProfileStep::Told, "não está no perfil"});
            return true;
        }
        const std::string summary = ListSummary(profile_.list->address, profile_.list->records.size());
        if (!run_.withList) {
            result.lines.push_back({pt::kList, summary, "", ProfileStep::Told, "não comparada, a pedido"});
            return true;
        }
        result.lines.push_back({pt::kList, summary, "", ProfileStep::Same, ""});
        int32_t address = 0;
        std::vector<TagRecord> records;
        if (!DownloadList("ler", address, records))
            return false;
        JudgeList(*profile_.list, address, records, ProfileStep::Same, result);
        return true;
    }

    const ReaderProfile& profile_;
};

ProfileResult Finished(ProfileResult result)
{
    if (result.cancelled && result.failure.empty())
        result.failure = "Cancelado pelo técnico.";
    return result;
}

} // namespace

ProfileResult SaveReaderProfile(const std::string& path, int32_t portNumber, std::optional<int32_t> relayTimeMs,
                                const ProfileRun& run, uint8_t& err)
{
    Saver saver(run, err);
    saver.Run(path, portNumber, relayTimeMs);
    return Finished(std::move(saver.result));
}

ProfileResult ApplyReaderProfile(const ReaderProfile& profile, const ProfileRun& run, uint8_t& err)
{
    Applier applier(profile, run, err);
    applier.Run();
    return Finished(std::move(applier.result));
}

ProfileResult CompareReaderProfile(const ReaderProfile& profile, const ProfileRun& run, uint8_t& err)
{
    Comparer comparer(profile, run, err);
    comparer.Run();
    return Finished(std::move(comparer.result));
}

std::string LocalTimeStampText(std::time_t when)
{
    using namespace std::chrono;
    const std::tm local = platform::LocalParts(when);
    // The local calendar read as if it were UTC, less the moment itself, is
    // the offset from UTC.
    const sys_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    const auto localSeconds = day.time_since_epoch() + hours{local.tm_hour} + minutes{local.tm_min} +
                              seconds{local.tm_sec};
    const auto offset = duration_cast<minutes>(localSeconds - seconds{when}).count();
    const long shown = offset < 0 ? -offset : offset;
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    // No real offset reaches a day (24 * 60 minutes); the bound keeps the
    // text at its five characters.
    const int bounded = static_cast<int>(std::min<long>(shown, 24 * 60 - 1));
    char zone[16];
    std::snprintf(zone, sizeof zone, " %c%02d%02d", offset < 0 ? '-' : '+', bounded / 60, bounded % 60);
    return std::string(text, length) + zone;
}

} // namespace vr52lq
