#pragma once
#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <QtTest>

#include <memory>

#include "form/tform1.h"
#include "files/late_reply_mark.h"
#include "link/port_names.h"
#include "link/serial_link.h"
#include "sim_fixture.h"
#include "simulated_reader.h"
#include "ui_hooks.h"

// The real window, shown offscreen, with COM1 on a simulated reader and every
// message box and error box recorded instead of waiting for a click.
struct FormFixture {
    std::unique_ptr<vr52sim::SimulatedReader> sim;
    std::unique_ptr<TForm1> form;
    QStringList messages; // ShowMessage boxes, in order
    QStringList errors;   // the window's error boxes

    void setUp(bool show = true)
    {
        sim = std::make_unique<vr52sim::SimulatedReader>();
        vr52lq::SetPortDevice(1, sim->DevicePath());
        ResetTerminalState();
        messages.clear();
        errors.clear();
        ui_hooks::showMessage = [this](const QString& text) { messages << text; };
        ui_hooks::showError = [this](const QString& text) { errors << text; };
        form = std::make_unique<TForm1>();
        form->FormCreate();
        if (show)
            form->show();
    }

    void tearDown()
    {
        form.reset();
        ResetTerminalState();
        for (int port = 1; port <= 8; ++port)
            vr52lq::SetPortDevice(port, "");
        // The next test's pseudo-terminal may get this one's name.
        if (sim)
            vr52lq::RemoveLateReplyMark(sim->DevicePath());
        sim.reset();
        ui_hooks::ResetToDefaults();
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // COM1 names a device that does not exist, so every open fails.
    static void unplugCom1() { vr52lq::SetPortDevice(1, "/nonexistent/vr52lq-tty"); }

    static QStringList lines(const QPlainTextEdit* memo) { return memo->toPlainText().split(QLatin1Char('\n')); }
};

inline QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
