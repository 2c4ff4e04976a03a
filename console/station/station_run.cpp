// One unit's run: the plan read and checked before the port opens, the run
// kept "em andamento" in the record before anything is sent, the steps run by
// the core's RunPlan in one tick of the station's loop with the window's
// events running between steps, and the verdict kept once the port is closed.
#include <QBrush>
#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "loop.h"
#include "run_record.h"
#include "station_texts.h"
#include "station_window.h"
#include "text_edge.h"
#include "ui_hooks.h"
#include "window_services.h"

using console::WindowServices;

namespace {
enum Column { kLine, kCommand, kResult, kTime, kDetail };

std::string trimmedUtf8(const QLineEdit* edit)
{
    return edit->text().trimmed().toUtf8().toStdString();
}
} // namespace

void StationWindow::btIniciarClick()
{
    if (running_) {
        loop_->Click(); // "Parar": heard before the next step
        return;
    }
    if (ReadyToStart())
        loop_->Click();
}

// Nothing is sent unless the plan, the operator and the unit are all there
// and the whole plan is accepted.
bool StationWindow::ReadyToStart()
{
    const auto refuse = [this](const QString& text, QWidget* focus) {
        window_.ShowMessage(text);
        if (focus)
            focus->setFocus();
        return false;
    };
    if (planPath_.empty())
        return refuse(QString::fromUtf8("Escolha o plano de teste."), btPlano);
    const std::string operatorName = trimmedUtf8(edOperador);
    if (operatorName.empty())
        return refuse(QString::fromUtf8("Digite o nome do operador."), edOperador);
    const std::string unit = trimmedUtf8(edUnidade);
    if (unit.empty())
        return refuse(QString::fromUtf8("Digite ou leia o código da unidade."), edUnidade);
    try {
        plan_ = vr52lq::ReadTestPlan(planPath_, parts_.check);
    } catch (const vr52lq::PlanError& e) {
        return refuse(QString::fromUtf8("Plano recusado, nada foi enviado. ") + StationText(e.what()), btPlano);
    }
    values_ = {.unit = unit,
               .operatorName = operatorName,
               .station = parts_.record->Station(),
               .date = ui_hooks::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString()};
    SaveSettings();
    return true;
}

// On the open port, before the first step: a run the record cannot keep is
// not run.
bool StationWindow::BeginRecord()
{
    recordId_.reset();
    try {
        recordId_ = parts_.record->Begin(
            {.unit = values_.unit, .planName = plan_.name, .planHash = plan_.hash, .operatorName = values_.operatorName});
        return true;
    } catch (const std::exception& e) {
        window_.ShowMessage(StationText(e.what()) + QString::fromUtf8(" Nada foi enviado à unidade."));
        return false;
    }
}

void StationWindow::Started()
{
    sgPassos->setRowCount(0);
    SetFieldsEnabled(false);
    ShowRunning();
}

// The whole plan in one tick: RunPlan asks before each step whether to stop,
// and the window's events run then (a stop click among them) as during every
// wait on the line.
void StationWindow::RunOnce()
{
    report_ = {};
    report_.interruption = "o passo não terminou";
    const std::unique_ptr<vr52lq::StepRunner> runner = parts_.makeRunner();
    report_ = vr52lq::RunPlan(plan_, values_, *runner,
                              {.stopRequested =
                                   [this] {
                                       WindowServices::ProcessMessages();
                                       return !running_;
                                   },
                               .stepStarting = [this](const vr52lq::PlanStep& step,
                                                      const std::string& command) { StepStarting(step, command); },
                               .stepEnded = [this](const vr52lq::StepOutcome& outcome) { StepEnded(outcome); }});
    running_ = false; // one run a start: the loop ends after this tick
}

void StationWindow::Ended()
{
    ShowVerdict(report_);
    RecordOutcome();
    RefreshHistory();
    SetFieldsEnabled(true);
    edUnidade->clear();
    edUnidade->setFocus();
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void StationWindow::StepStarting(const vr52lq::PlanStep& step, const std::string& command)
{
    const int row = sgPassos->rowCount();
    sgPassos->insertRow(row);
    sgPassos->setItem(row, kLine, new QTableWidgetItem(QString::number(step.line)));
    sgPassos->setItem(row, kCommand, new QTableWidgetItem(StationText(command)));
    sgPassos->setItem(row, kResult, new QTableWidgetItem(QString::fromUtf8("em andamento")));
    sgPassos->setItem(row, kTime, new QTableWidgetItem(QString()));
    sgPassos->setItem(row, kDetail, new QTableWidgetItem(QString()));
    sgPassos->resizeColumnToContents(kCommand);
    sgPassos->scrollToBottom();
    WindowServices::ProcessMessages(); // the row is seen before the step's first frame
}

void StationWindow::StepEnded(const vr52lq::StepOutcome& outcome)
{
    const int row = sgPassos->rowCount() - 1;
    if (row < 0)
        return;
    sgPassos->item(row, kResult)->setText(outcome.passed ? QStringLiteral("ok") : QStringLiteral("falhou"));
    sgPassos->item(row, kTime)->setText(QStringLiteral("%1 ms").arg(outcome.took.count()));
    if (!outcome.passed)
        sgPassos->item(row, kDetail)->setText(FailureDetail(outcome));
    const QBrush shade(outcome.passed ? QColor(0xd8, 0xf0, 0xd8) : QColor(0xf8, 0xd0, 0xd0));
    for (int column = kLine; column <= kDetail; ++column)
        sgPassos->item(row, column)->setBackground(shade);
}

void StationWindow::SetFieldsEnabled(bool enabled)
{
    for (QWidget* field : {static_cast<QWidget*>(btPlano), static_cast<QWidget*>(edOperador),
                           static_cast<QWidget*>(edUnidade)})
        field->setEnabled(enabled);
}
