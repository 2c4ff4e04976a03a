#include "station_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "file_dialogs.h"
#include "formats/port_settings_file.h"
#include "loop.h"
#include "text/messages.h"
#include "widget_factory.h"
#include "window_services.h"

using console::Named;
using console::WindowServices;

namespace {
constexpr const char* kStartCaption = "Iniciar";
constexpr const char* kStopCaption = "Parar";
constexpr const char* kNoPlan = "(nenhum plano escolhido)";

// The operator's name and the plan are the user's: estacao.ini beside the
// port bindings (~/.config/vr52lq/, %APPDATA%\vr52lq\ on Windows).
QString settingsFile()
{
    const QString bindings = QString::fromUtf8(vr52lq::PortSettingsPath());
    return QFileInfo(bindings).dir().filePath(QStringLiteral("estacao.ini"));
}

QTableWidget* newTable(QWidget* parent, const char* name, std::initializer_list<const char*> headers)
{
    auto* table = Named(new QTableWidget(0, static_cast<int>(headers.size()), parent), name);
    int column = 0;
    for (const char* header : headers)
        table->setHorizontalHeaderItem(column++, new QTableWidgetItem(QString::fromUtf8(header)));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}
} // namespace

StationWindow::StationWindow(QWidget* parent, WindowServices& window, StationParts parts)
    : QWidget(parent, Qt::Window), window_(window), parts_(std::move(parts))
{
    setObjectName(QStringLiteral("fmEstacao"));
    setWindowTitle(QString::fromUtf8("Estação de produção"));
    resize(900, 680);
    BuildControls();
    BuildLayout();
    BuildLoop();
    LoadSettings();
    ClearVerdict();
    WindowServices::Connect(btPlano, [this] { btPlanoClick(); });
    WindowServices::Connect(btIniciar, [this] { btIniciarClick(); });
    WindowServices::Connect(btRelatorio, [this] { btRelatorioClick(); });
    // A scanner types the code and Enter: Enter starts the run, never stops it.
    connect(edUnidade, &QLineEdit::returnPressed, this, [this] {
        if (running_)
            return;
        if (!btIniciar->isEnabled()) {
            window_.ShowMessage("A porta está em uso por outra operação: termine-a antes de testar a unidade.");
            return;
        }
        WindowServices::RunGuarded([this] { btIniciarClick(); });
    });
    connect(edOperador, &QLineEdit::editingFinished, this, [this] { SaveSettings(); });
}

// The form abandons the loop before it goes (Abandon): by the time this
// window goes with the form's children, the window's services are gone.
StationWindow::~StationWindow() = default;

void StationWindow::BuildControls()
{
    lbPlano = console::NewLabel(this, "lbPlano", kNoPlan);
    btPlano = console::NewButton(this, "btPlano", "Escolher plano...");
    lbOperador = console::NewLabel(this, "lbOperador", "Operador");
    edOperador = console::NewEdit(this, "edOperador", "", 200);
    lbUnidade = console::NewLabel(this, "lbUnidade", "Código da unidade");
    edUnidade = console::NewEdit(this, "edUnidade", "", 260);
    btIniciar = console::NewButton(this, "btIniciar", kStartCaption);
    sgPassos = newTable(this, "sgPassos", {"Linha", "Comando", "Resultado", "Tempo", "Esperado / veio"});

    pnVeredito = Named(new QWidget(this), "pnVeredito");
    pnVeredito->setAutoFillBackground(true);
    lbVeredito = console::NewLabel(pnVeredito, "lbVeredito", "");
    lbVeredito->setAlignment(Qt::AlignCenter);
    // Read from the end of the bench: letters about 2 cm high.
    QFont big = lbVeredito->font();
    big.setPixelSize(84);
    big.setBold(true);
    lbVeredito->setFont(big);
    lbMotivo = console::NewLabel(pnVeredito, "lbMotivo", "");
    lbMotivo->setAlignment(Qt::AlignCenter);
    lbMotivo->setWordWrap(true);
    QFont reason = lbMotivo->font();
    reason.setPixelSize(22);
    reason.setBold(true);
    lbMotivo->setFont(reason);

    lbHoje = console::NewLabel(this, "lbHoje", "");
    QFont counts = lbHoje->font();
    counts.setPixelSize(18);
    counts.setBold(true);
    lbHoje->setFont(counts);
    sgUltimas = newTable(this, "sgUltimas", {"Início", "Unidade", "Veredito", "Operador", "Passo que falhou"});
    btRelatorio = console::NewButton(this, "btRelatorio", "Relatório");

    tmEstacao = Named(new QTimer(this), "tmEstacao");
    tmEstacao->setInterval(0);
}

void StationWindow::BuildLayout()
{
    auto* fields = new QGridLayout;
    fields->addWidget(console::NewLabel(this, "lbPlanoTitulo", "Plano"), 0, 0);
    fields->addWidget(lbPlano, 0, 1, 1, 2);
    fields->addWidget(btPlano, 0, 3);
    fields->addWidget(lbOperador, 1, 0);
    fields->addWidget(edOperador, 1, 1, 1, 3);
    fields->addWidget(lbUnidade, 2, 0);
    fields->addWidget(edUnidade, 2, 1, 1, 2);
    fields->addWidget(btIniciar, 2, 3);
    fields->setColumnStretch(2, 1);

    auto* panel = new QVBoxLayout(pnVeredito);
    panel->addWidget(lbVeredito);
    panel->addWidget(lbMotivo);
    pnVeredito->setMinimumHeight(170);

    auto* history = new QGridLayout;
    history->addWidget(lbHoje, 0, 0);
    history->addWidget(btRelatorio, 0, 1);
    history->setColumnStretch(0, 1);
    history->addWidget(sgUltimas, 1, 0, 1, 2);

    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addWidget(sgPassos, 3);
    page->addWidget(pnVeredito, 2);
    page->addLayout(history, 2);
}

void StationWindow::BuildLoop()
{
    loop_ = std::make_unique<console::Loop>(
        window_, console::LoopSettings{
                     .button = btIniciar,
                     .startCaption = kStartCaption,
                     .stopCaption = kStopCaption,
                     .running = &running_,
                     .timer = tmEstacao,
                     .openFailureText = vr52lq::msg::kOpenFailNaoFoiPossivel,
                     .firstExchange = [this] { return BeginRecord(); },
                     .started = [this] { Started(); },
                     .tick = [this] { RunOnce(); },
                     .ended = [this] { Ended(); },
                 });
}

std::vector<QWidget*> StationWindow::PortControls() const
{
    return {btIniciar};
}

void StationWindow::LoadSettings()
{
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    edOperador->setText(settings.value(QStringLiteral("estacao/operador")).toString());
    planPath_ = console::LocalPath(settings.value(QStringLiteral("estacao/plano")).toString());
    if (!planPath_.empty())
        lbPlano->setText(console::DisplayPath(planPath_));
}

void StationWindow::SaveSettings() const
{
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("estacao/operador"), edOperador->text().trimmed());
    settings.setValue(QStringLiteral("estacao/plano"), console::DisplayPath(planPath_));
}

void StationWindow::ChoosePlan(const std::string& path)
{
    planPath_ = path;
    lbPlano->setText(path.empty() ? QString::fromUtf8(kNoPlan) : console::DisplayPath(path));
    SaveSettings();
}

void StationWindow::btPlanoClick()
{
    if (const auto chosen = console::ChooseExistingFile(window_, "Plano de teste não encontrado!"))
        ChoosePlan(*chosen);
}

void StationWindow::Stop()
{
    if (running_)
        loop_->Click();
}

void StationWindow::Abandon()
{
    loop_->Abandon();
}

// The record is read when the window is shown, not when the terminal starts:
// a record server slow to answer delays no one who does not use the station.
void StationWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, [this] { WindowServices::RunGuarded([this] { RefreshHistory(); }); });
}

// Closing the station's window stops a run before its next step; the window
// closes once the verdict is in.
void StationWindow::closeEvent(QCloseEvent* event)
{
    if (running_) {
        closeAfterRun_ = true;
        Stop();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
