#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "station/plan_run.h"
#include "station/test_plan.h"
#include "station_controls.h"
#include "station_parts.h"

class QCloseEvent;
class QShowEvent;
namespace console {
class Loop;
class WindowServices;
}

// "Estação de produção": a window of its own beside the terminal's. The
// operator chooses a plan and gives a name once; then each unit's code,
// typed or scanned (a scanner types the code and Enter), starts a run of the
// plan on the port chosen on "Configurações". The run is one console::Loop:
// the port opened once, the plan run by the core's RunPlan with the window's
// events running between steps and during every wait on the line, a stop
// click heard before the next step, the tabs' port controls disabled
// meanwhile. The verdict fills the panel; the record keeps the run.
class StationWindow : public QWidget, public StationControls {
public:
    StationWindow(QWidget* parent, console::WindowServices& window, StationParts parts);
    ~StationWindow() override;

    // The controls that open the port: the form hands them to
    // WindowServices::SetPortControls with the tabs' own.
    std::vector<QWidget*> PortControls() const;

    void btPlanoClick();
    // Starts a run at "Iniciar" (and Enter in edUnidade), stops it at "Parar".
    void btIniciarClick();
    void btRelatorioClick();
    // The terminal is closing: a run stops before its next step.
    void Stop();
    // The terminal closes with no run under way: the loop lets the port go
    // without a last step.
    void Abandon();

    bool Running() const { return running_; }
    // The plan chosen (UTF-8 path), empty when none.
    const std::string& PlanPath() const { return planPath_; }
    void ChoosePlan(const std::string& path);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildLayout();
    void BuildLoop();
    void LoadSettings();
    void SaveSettings() const;

    // The run (station_run.cpp).
    bool ReadyToStart();
    bool BeginRecord();
    void Started();
    void RunOnce();
    void Ended();
    void StepStarting(const vr52lq::PlanStep& step, const std::string& command);
    void StepEnded(const vr52lq::StepOutcome& outcome);
    void SetFieldsEnabled(bool enabled);

    // The verdict and the history (station_history.cpp).
    void ShowRunning();
    void ShowVerdict(const vr52lq::RunReport& report);
    void ClearVerdict();
    void RecordOutcome();
    void RefreshHistory();

    console::WindowServices& window_;
    StationParts parts_;
    std::unique_ptr<console::Loop> loop_;
    bool running_ = false;
    bool closeAfterRun_ = false; // closed during a run: closes after the verdict
    std::string planPath_;
    // The run under way, or the last one.
    vr52lq::TestPlan plan_;
    vr52lq::PlanValues values_;
    vr52lq::RunReport report_;
    std::optional<int64_t> recordId_;
    QPointer<QWidget> reportDialog_;
};
