// The verdict panel: green "APROVADO", red "REPROVADO", amber
// "INTERROMPIDO", in letters read from the end of the bench, and a sound.
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTimer>

#include "station_texts.h"
#include "station_window.h"
#include "text_edge.h"

namespace {
const QColor kApproved(0x1e, 0x8e, 0x3e);
const QColor kFailed(0xc6, 0x28, 0x28);
const QColor kInterrupted(0xf2, 0xa9, 0x00);
const QColor kWaiting(0x9e, 0x9e, 0x9e);

// Starts from the panel's current palette so that its other colours are kept. Qt passes palette
// changes on to child widgets, so one call can recolour the panel and the text on it.
void paint(QWidget* panel, const QColor& background, const QColor& text)
{
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, text);
    panel->setPalette(colours);
}

// One beep for a good unit; two, apart, for one that is not.
void sound(bool approved)
{
    // The second beep comes from a timer, so the window is not held up for the 350 ms between
    // them.
    QApplication::beep();
    if (!approved)
        QTimer::singleShot(350, qApp, [] { QApplication::beep(); });
}
} // namespace

// Goes through c_str(), so text after an embedded null character is not shown.
QString StationText(const std::string& text)
{
    return console::MessageText(text.c_str());
}

// The exit code comes first, because RunPlan records no missing text when it is not 0. Exit code 1
// with the output "Erro" gives "esperado: código de saída 0; veio: código de saída 1 (Erro)". With
// exit code 0, the missing text is set against the whole output, or "nada" when there was none.
QString FailureDetail(const vr52lq::StepOutcome& outcome)
{
    QString came;
    for (const std::string& line : outcome.output)
        came += (came.isEmpty() ? QString() : QStringLiteral(" / ")) + StationText(line);
    if (outcome.exitCode != 0)
        return QString::fromUtf8("esperado: código de saída 0; veio: código de saída %1%2")
            .arg(outcome.exitCode)
            .arg(came.isEmpty() ? QString() : QStringLiteral(" (") + came + QLatin1Char(')'));
    return QString::fromUtf8("esperado: %1; veio: %2")
        .arg(StationText(outcome.expected), came.isEmpty() ? QString::fromUtf8("nada") : came);
}

void StationWindow::ClearVerdict()
{
    paint(pnVeredito, kWaiting, Qt::white);
    lbVeredito->setText(QString::fromUtf8("AGUARDANDO"));
    lbMotivo->setText(QString::fromUtf8("Leia ou digite o código da unidade e tecle Enter."));
}

// Takes the unit and the plan from values_ and plan_, so ReadyToStart must have filled them first.
// The grey is the same as while waiting; only the words tell the two apart.
void StationWindow::ShowRunning()
{
    paint(pnVeredito, kWaiting, Qt::white);
    lbVeredito->setText(QString::fromUtf8("EM TESTE"));
    lbMotivo->setText(QString::fromUtf8("Unidade ") + StationText(values_.unit) + QString::fromUtf8(" - ") +
                      StationText(plan_.name));
}

// Names the unit from values_ and not from the input field, so the panel still says which unit was
// judged after Ended clears the field for the next one.
void StationWindow::ShowVerdict(const vr52lq::RunReport& report)
{
    lbVeredito->setText(QString::fromUtf8(vr52lq::VerdictText(report.verdict)));
    const QString unit = QString::fromUtf8("Unidade ") + StationText(values_.unit);
    switch (report.verdict) {
    case vr52lq::Verdict::Approved:
        paint(pnVeredito, kApproved, Qt::white);
        lbMotivo->setText(unit + QString::fromUtf8(": %1 passos aprovados").arg(report.steps.size()));
        break;
    case vr52lq::Verdict::Failed: {
        paint(pnVeredito, kFailed, Qt::white);
        QString reason = unit;
        if (report.failing && *report.failing < report.steps.size()) {
            const vr52lq::StepOutcome& failed = report.steps[*report.failing];
            reason += QString::fromUtf8(" - falhou a linha %1: %2\n").arg(failed.line).arg(StationText(failed.command)) +
                      FailureDetail(failed);
        }
        lbMotivo->setText(reason);
        break;
    }
    // The reason is the one RunPlan gave, or the text RunOnce sets beforehand if the run never
    // returned a report.
    case vr52lq::Verdict::Interrupted:
        paint(pnVeredito, kInterrupted, Qt::black);
        lbMotivo->setText(unit + QString::fromUtf8(" - ") + StationText(report.interruption));
        break;
    }
    // An interrupted run sounds like a failed one: two beeps, since the unit was not approved.
    sound(report.verdict == vr52lq::Verdict::Approved);
}
