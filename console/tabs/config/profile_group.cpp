/*
 * Runs the save, apply and compare operations on a reader's profile from three buttons. Each
 * handler settles its file and questions first, takes the options from Run, passes the work to
 * RunOnPort and shows the result in a dialog. Nothing opens the port until the choices are made,
 * and a dismissed file dialog ends the handler. UnderWay marks the time an operation runs; Cancel
 * only raises cancelAsked_, which the operation reads through the stopAsked function it was given.
 */
#include "profile_group.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <optional>

#include "action.h"
#include "formats/profile_values.h"
#include "formats/reader_profile_file.h"
#include "gauge_follows_transfer.h"
#include "link/serial_link.h"
#include "profiles/profile_operations.h"
#include "profile_result_dialog.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"
#include "text/messages.h"
#include "text_edge.h"
#include "tshape.h"
#include "ui_hooks.h"
#include "widget_factory.h"
#include "window_services.h"

using console::WindowServices;

namespace {

constexpr const char* kProfileRefused = "Perfil recusado; nada foi enviado ao leitor.";

// The core takes paths as UTF-8 on every platform.
std::string LocalPath(const QString& name)
{
    return name.toUtf8().toStdString();
}

// A name typed without an extension gets ".txt", as the list files do.
QString WithExtension(const QString& name)
{
    // Only the part after the last dot counts: "loja" becomes "loja.txt", while "loja.v2" already
    // has the suffix "v2" and stays as it is.
    return QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".txt") : name;
}

// The chosen profile, read and checked before anything is sent; nothing when
// cancelled or refused (the reason shown).
std::optional<std::pair<QString, vr52lq::ReaderProfile>> ChooseProfile(const WindowServices& window)
{
    const QString chosen = ui_hooks::openFileName();
    if (chosen.isEmpty())
        return std::nullopt;
    WindowServices::ProcessMessages();
    vr52lq::ReaderProfile profile;
    // An empty refusal means the file was accepted. Otherwise the text is shown here, so the
    // callers just return when they get no value.
    const std::string refusal = vr52lq::ReadProfileFile(LocalPath(chosen), profile);
    if (!refusal.empty()) {
        window.ShowMessage(QString::fromUtf8(kProfileRefused) + QLatin1Char('\n') +
                           console::MessageText(refusal.c_str()));
        return std::nullopt;
    }
    return std::pair{chosen, std::move(profile)};
}

} // namespace

// "Cancelar" usable, spA lit and the gauge following the list for as long as
// an operation runs.
class ProfileGroup::UnderWay {
public:
    // The gauge is attached first, as a member, and then set to zero, so a new run does not start
    // from the last one's position.
    explicit UnderWay(ProfileGroup& group) : group_(group), gauge_(group.c_.ggPERF)
    {
        group_.running_ = true;
        // Without this reset, a cancel asked of the previous operation would stop the new one at
        // its first check.
        group_.cancelAsked_ = false;
        group_.c_.btPCAN->setEnabled(true);
        group_.c_.ggPERF->setValue(0);
        group_.spA_->setVisible(true);
    }
    // Runs on every way out of RunOnPort, an exception included, so the group cannot stay marked
    // as running. gauge_ is destroyed after this body.
    ~UnderWay()
    {
        group_.spA_->setVisible(false);
        group_.c_.btPCAN->setEnabled(false);
        group_.running_ = false;
    }
    // A copy's destructor would disable "Cancelar" and clear running_ while the operation still
    // ran.
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;

private:
    ProfileGroup& group_;
    console::GaugeFollowsTransfer gauge_;
};

ProfileGroup::ProfileGroup(QWidget* sheet, WindowServices& window, const int32_t& portNumber,
                           const QLineEdit* relayTimeEdit, TShape* spA)
    : window_(window), portNumber_(portNumber), relayTimeEdit_(relayTimeEdit), spA_(spA)
{
    // Comes before the connections because it creates the buttons they use.
    BuildLayout(sheet);
    WindowServices::Connect(c_.btPSAL, [this] { btPSALClick(); });
    WindowServices::Connect(c_.btPAPL, [this] { btPAPLClick(); });
    WindowServices::Connect(c_.btPCMP, [this] { btPCMPClick(); });
    WindowServices::Connect(c_.btPCAN, [this] { Cancel(); });
}

void ProfileGroup::BuildLayout(QWidget* sheet)
{
    c_.gbPERF = console::Named(new QGroupBox(QString::fromUtf8("Perfil do leitor"), sheet), "gbPERF");
    c_.btPSAL = console::NewButton(c_.gbPERF, "btPSAL", "Salvar perfil...");
    c_.btPAPL = console::NewButton(c_.gbPERF, "btPAPL", "Aplicar perfil...");
    c_.btPCMP = console::NewButton(c_.gbPERF, "btPCMP", "Comparar com perfil...");
    c_.cbPLIS = console::NewCheckBox(c_.gbPERF, "cbPLIS", "Incluir a lista de tags");
    c_.cbPCONF = console::NewCheckBox(c_.gbPERF, "cbPCONF", "Conferir depois de aplicar");
    c_.cbPLIS->setChecked(true);
    c_.cbPCONF->setChecked(true);
    c_.ggPERF = console::Named(new QProgressBar(c_.gbPERF), "ggPERF");
    c_.ggPERF->setTextVisible(false);
    c_.btPCAN = console::NewButton(c_.gbPERF, "btPCAN", "Cancelar");
    // Enabled only by UnderWay, for the length of an operation.
    c_.btPCAN->setEnabled(false);

    auto* grid = new QGridLayout(c_.gbPERF);
    grid->addWidget(c_.btPSAL, 0, 0);
    grid->addWidget(c_.btPAPL, 0, 1);
    grid->addWidget(c_.btPCMP, 0, 2);
    grid->addWidget(c_.cbPLIS, 1, 0);
    grid->addWidget(c_.cbPCONF, 1, 1, 1, 2);
    grid->addWidget(c_.ggPERF, 2, 0, 1, 2);
    grid->addWidget(c_.btPCAN, 2, 2);

    // Below the port box, which the tab laid out on a grid whose stretching
    // row moves down one.
    if (auto* page = qobject_cast<QGridLayout*>(sheet->layout())) {
        // ConfigTab put its box in row 0 and the stretch on row 1. This group takes row 1, so that
        // stretch goes to 0 and row 2 takes up the spare height. On a sheet without a grid layout
        // the group is created but not placed.
        page->addWidget(c_.gbPERF, 1, 0);
        page->setRowStretch(1, 0);
        page->setRowStretch(2, 1);
    }
}

// btPCAN is left out: it opens no port and has to be usable while one of the others is at work.
std::vector<QWidget*> ProfileGroup::PortControls() const
{
    return {c_.btPSAL, c_.btPAPL, c_.btPCMP};
}

void ProfileGroup::Cancel()
{
    // A call with nothing running, as when the window closes at rest, has no effect.
    if (running_)
        cancelAsked_ = true;
}

// Copies the two check boxes as they stand now, so a tick changed during the operation does not
// affect it. stopAsked differs: it holds a reference to cancelAsked_ and sees a cancel made after
// this returns. The returned value must therefore not outlive the group.
vr52lq::ProfileRun ProfileGroup::Run() const
{
    return {.withList = c_.cbPLIS->isChecked(),
            .verify = c_.cbPCONF->isChecked(),
            .stopAsked = [&asked = cancelAsked_] { return asked; }};
}

// The outcome comes back in two parts: the return value tells whether the operation ran, and
// `result` what it did. When it is false, `result` is untouched and the callers show no dialog.
// UnderWay ends on return, so the light is out and "Cancelar" disabled before the result dialog
// opens.
bool ProfileGroup::RunOnPort(const std::function<vr52lq::ProfileResult(uint8_t& err)>& operation,
                             vr52lq::ProfileResult& result)
{
    const UnderWay underWay(*this);
    bool ran = false;
    console::RunAction(window_, {.openFailureText = vr52lq::msg::kOpenFailPortaSerial,
                                 .openFailure = console::OpenFailure::Box,
                                 .busy = true,
                                 .operation = [&](uint8_t& err) {
                                     result = operation(err);
                                     // Set after the operation returns; if the port never opens or
                                     // the operation throws, it stays false.
                                     ran = true;
                                     // What ended it has a name byERR does not give.
                                     if (vr52lq::PortHungUp())
                                         result.failure += " " + vr52lq::LastPortError();
                                     return console::Outcome::ReportedItself;
                                 }});
    return ran;
}

void ProfileGroup::btPSALClick()
{
    const QString chosen = ui_hooks::saveFileName();
    if (chosen.isEmpty())
        return;
    WindowServices::ProcessMessages();
    const QString name = WithExtension(chosen);

    // The reader cannot tell its relay time: the technician's own value, or none.
    std::optional<int32_t> relayTimeMs;
    const QString typed = relayTimeEdit_->text().trimmed();
    // Answering no leaves relayTimeMs empty and the save goes on without a relay time. Answering
    // yes requires a usable number: text that does not convert, or a value RelayTimeMsRefusal
    // turns down, ends the save before the port is opened.
    if (ui_hooks::askQuestion(QString::fromUtf8("O leitor não informa o tempo do relé. Guardar no perfil o do campo "
                                                "\"Tempo de acionamento do relé\" do Modo Slave (%1 ms)?")
                                  .arg(typed))) {
        std::string refusal;
        try {
            relayTimeMs = vr52lq::StrToInt(console::EditBytes(relayTimeEdit_));
            refusal = vr52lq::profile_values::RelayTimeMsRefusal(*relayTimeMs);
        } catch (const vr52lq::ConversionError&) {
            refusal = "o campo não tem um número.";
        }
        if (!refusal.empty()) {
            // Both values go into one arg call, so a "%2" typed in the field is shown as typed and
            // not taken for the second place marker.
            window_.ShowMessage(QString::fromUtf8("Tempo do relé \"%1\": %2 O perfil não foi salvo.")
                                    .arg(typed, QString::fromUtf8(refusal)));
            return;
        }
    }

    vr52lq::ProfileResult result;
    const auto run = Run();
    const std::string path = LocalPath(name);
    const int32_t port = portNumber_;
    if (!RunOnPort([&](uint8_t& err) { return vr52lq::SaveReaderProfile(path, port, relayTimeMs, run, err); },
                   result))
        return;
    // The failure text is read only when the result is not done; the dialog opens in both cases,
    // so the lines gathered up to a stop can still be seen.
    const QString summary = result.done ? QString::fromUtf8("Perfil salvo em %1.").arg(name)
                                        : console::MessageText(result.failure.c_str());
    ShowProfileResult(c_.gbPERF->window(), QString::fromUtf8("Salvar perfil"), summary, result);
}

void ProfileGroup::btPAPLClick()
{
    const auto chosen = ChooseProfile(window_);
    if (!chosen)
        return;
    const auto& [name, profile] = *chosen;
    // Taken before the question, so the list the technician agrees to replace is decided by the
    // same withList value the operation gets.
    const auto run = Run();
    QString question = QString::fromUtf8("Aplicar o perfil %1 ao leitor da COM %2? Os ajustes do leitor serão "
                                         "substituídos pelos do perfil")
                           .arg(QFileInfo(name).fileName())
                           .arg(portNumber_);
    // The list is mentioned only when the profile holds one and the box is ticked; otherwise the
    // question speaks of the settings alone.
    if (profile.list && run.withList)
        question += QString::fromUtf8(", e a lista de tags pela do perfil (%1 registros)")
                        .arg(profile.list->records.size());
    if (!ui_hooks::askQuestion(question + QLatin1Char('.')))
        return;

    vr52lq::ProfileResult result;
    if (!RunOnPort([&](uint8_t& err) { return vr52lq::ApplyReaderProfile(profile, run, err); }, result))
        return;
    QString summary;
    if (!result.done)
        summary = console::MessageText(result.failure.c_str());
    else
        summary = QString::fromUtf8(run.verify ? "Perfil aplicado e conferido: o leitor guardou tudo."
                                               : "Perfil aplicado, sem conferir.");
    ShowProfileResult(c_.gbPERF->window(), QString::fromUtf8("Aplicar perfil"), summary, result);
}

void ProfileGroup::btPCMPClick()
{
    const auto chosen = ChooseProfile(window_);
    if (!chosen)
        return;
    const auto& profile = chosen->second;
    const auto run = Run();
    vr52lq::ProfileResult result;
    if (!RunOnPort([&](uint8_t& err) { return vr52lq::CompareReaderProfile(profile, run, err); }, result))
        return;
    QString summary;
    // Looked at before `differs`, because a comparison that stopped early cannot say that the
    // reader matches.
    if (!result.done)
        summary = console::MessageText(result.failure.c_str());
    else if (result.differs)
        summary = QString::fromUtf8("O leitor difere do perfil: veja as linhas marcadas como diferentes.");
    else
        summary = QString::fromUtf8("O leitor confere com o perfil.");
    ShowProfileResult(c_.gbPERF->window(), QString::fromUtf8("Comparar com perfil"), summary, result);
}
