/*
 * Lets the technician switch the session log on and choose its folder, and keeps both choices
 * between runs. The constructor restores the saved values and applies them; after that each change
 * is written to the settings file by Remember and then put into effect by Apply. The widgets are
 * the only state: Folder and Apply read them afresh each time. The running log holds a pointer to
 * the port number and a callback into this group, so the destructor stops it.
 */
#include "session_log_group.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "session_log_sink.h"
#include "ui_hooks.h"
#include "widget_factory.h"
#include "window_services.h"
#include "window_settings.h"

using console::WindowServices;
namespace window_log = console::window_log;

namespace {
// The part before the slash is the section of the INI file; a changed key would no longer find the
// choices already saved.
const QString kOnKey = QStringLiteral("logDaSessao/gravar");
const QString kFolderKey = QStringLiteral("logDaSessao/pasta");
} // namespace

SessionLogGroup::SessionLogGroup(QWidget* sheet, const int32_t& portNumber) : portNumber_(portNumber)
{
    Build(sheet);
    const QSettings settings(console::WindowSettingsFile(), QSettings::IniFormat);
    const QString folder = settings.value(kFolderKey).toString();
    // The values are restored before the signals are connected, so loading them does not write
    // them straight back. The log is off when no choice was saved.
    edLOG->setText(folder.isEmpty() ? QDir::toNativeSeparators(window_log::DefaultFolder()) : folder);
    ckLOG->setChecked(settings.value(kOnKey, false).toBool());
    Apply();

    QObject::connect(ckLOG, &QCheckBox::toggled, ckLOG, [this] {
        WindowServices::RunGuarded([this] {
            Remember();
            Apply();
        });
    });
    // Comes with Enter or when the focus leaves the field, so the log is not restarted in a
    // half-typed folder at each key.
    QObject::connect(edLOG, &QLineEdit::editingFinished, edLOG,
                     [this] { WindowServices::RunGuarded([this] { FolderTyped(); }); });
    WindowServices::Connect(btLOG, [this] { ChooseFolder(); });
}

SessionLogGroup::~SessionLogGroup()
{
    // The log reads the port through this group's reference.
    window_log::Stop();
}

void SessionLogGroup::Build(QWidget* sheet)
{
    gbLOG = console::Named(new QGroupBox(QString::fromUtf8("Log da sessão"), sheet), "gbLOG");
    ckLOG = console::NewCheckBox(gbLOG, "ckLOG", "Gravar log da sessão");
    edLOG = console::NewEdit(gbLOG, "edLOG", "", 380);
    btLOG = console::NewButton(gbLOG, "btLOG", "...");
    lbLOG = console::NewLabel(gbLOG, "lbLOG", "");
    lbLOG->setWordWrap(true);
    auto* grid = new QGridLayout(gbLOG);
    grid->addWidget(ckLOG, 0, 0, 1, 3);
    grid->addWidget(console::NewLabel(gbLOG, "lbLOGP", "Pasta"), 1, 0);
    grid->addWidget(edLOG, 1, 1);
    grid->addWidget(btLOG, 1, 2);
    grid->addWidget(lbLOG, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // Below the groups already on the page, whose stretching row moves down.
    if (auto* page = qobject_cast<QGridLayout*>(sheet->layout())) {
        // The last row is the empty stretching one. With ProfileGroup in place the page has rows 0
        // to 2, so this box takes row 2 and the stretch moves to row 3.
        const int row = page->rowCount() - 1;
        page->addWidget(gbLOG, row, 0);
        page->setRowStretch(row, 0);
        page->setRowStretch(row + 1, 1);
    }
}

QString SessionLogGroup::Folder() const
{
    const QString typed = edLOG->text().trimmed();
    // The field shows the system's separators while Qt works with slashes: on Windows "C:\logs"
    // becomes "C:/logs".
    return QDir::fromNativeSeparators(typed.isEmpty() ? window_log::DefaultFolder() : typed);
}

void SessionLogGroup::FolderTyped()
{
    // Blank text is replaced before Remember, so the default path itself is what gets saved.
    if (edLOG->text().trimmed().isEmpty())
        edLOG->setText(QDir::toNativeSeparators(window_log::DefaultFolder()));
    Remember();
    Apply();
}

void SessionLogGroup::ChooseFolder()
{
    const QString chosen = ui_hooks::chooseFolder(Folder());
    if (chosen.isEmpty())
        return;
    edLOG->setText(QDir::toNativeSeparators(chosen));
    // setText does not emit editingFinished, so the new folder has to be saved and applied here.
    Remember();
    Apply();
}

void SessionLogGroup::Remember() const
{
    QSettings settings(console::WindowSettingsFile(), QSettings::IniFormat);
    settings.setValue(kOnKey, ckLOG->isChecked());
    settings.setValue(kFolderKey, edLOG->text());
}

// Starts the log afresh in the folder shown (a folder changed while on takes
// the next line), or stops it.
void SessionLogGroup::Apply()
{
    if (!ckLOG->isChecked()) {
        // The label is cleared too, or it would go on saying that the log is being recorded.
        window_log::Stop();
        lbLOG->clear();
        return;
    }
    const QString folder = Folder();
    const QString recording = QString::fromUtf8("Gravando em %1").arg(QDir::toNativeSeparators(folder));
    // The callback runs after this method has returned, so it keeps its own copy of `recording`;
    // an empty failure brings that text back after an error.
    window_log::Start(folder, &portNumber_, [this, recording](const QString& failure) {
        lbLOG->setText(failure.isEmpty() ? recording : failure);
    });
    lbLOG->setText(recording);
}
