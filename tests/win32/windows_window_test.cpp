// The window as built for Windows, run under Wine with its own platform
// plugin, style and DLLs deployed beside it, against the native simulated
// reader that with_sim.sh serves on COM1. Each case runs on its own (its name
// on the command line), with the reader its CMake entry starts.
#include <windows.h>

#include <dlgs.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <string>

#include "dialog_language.h"
#include "link/serial_link.h"
#include "form/tform1.h"
#include "ui_hooks.h"

#if VR52LQ_HAVE_RECORD
#include "production_record.h"
#endif

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

const wchar_t* Wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

// Answers the next file dialog with `name` once it is up: Qt's own dialog
// (the open dialog) through its widgets, the system's (the save dialog)
// through its window, as a technician would type it. Gives up after 30 s,
// cancelling whatever dialog is up, so a dialog that never shows fails the
// test instead of hanging it.
class FileDialogAnswer : public QObject {
public:
    explicit FileDialogAnswer(QString name) : name_(std::move(name)) { QTimer::singleShot(0, this, [this] { Try(); }); }
    bool answered() const { return answered_; }

private:
    void Try()
    {
        if (answered_)
            return;
        // A dialog shown by the system is a QFileDialog too, but without widgets.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (auto* edit = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            edit && edit->isVisible()) {
            edit->setText(name_);
            QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
            answered_ = true;
            return;
        }
        if (HWND dialog = SystemDialog(); dialog && AnswerSystemDialog(dialog)) {
            answered_ = true;
            return;
        }
        if (waited_.elapsed() > 30000) {
            if (HWND dialog = SystemDialog())
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            else if (QWidget* modal = QApplication::activeModalWidget())
                QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return;
        }
        QTimer::singleShot(20, this, [this] { Try(); });
    }

    // The system's dialog box of this thread, if one is up.
    static HWND SystemDialog()
    {
        HWND found = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND window, LPARAM result) -> BOOL {
                wchar_t cls[16] = {};
                ::GetClassNameW(window, cls, 16);
                if (::IsWindowVisible(window) && std::wstring(cls) == L"#32770") {
                    *reinterpret_cast<HWND*>(result) = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // The first edit box shown among the dialog's windows.
    static HWND FirstEditBox(HWND dialog)
    {
        HWND found = nullptr;
        ::EnumChildWindows(
            dialog,
            [](HWND child, LPARAM result) -> BOOL {
                wchar_t cls[16] = {};
                ::GetClassNameW(child, cls, 16);
                if (std::wstring(cls) == L"Edit" && ::IsWindowVisible(child) && ::IsWindowEnabled(child)) {
                    *reinterpret_cast<HWND*>(result) = child;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // Types the name in the dialog's file name box (edt1, as the system's
    // dialogs number it) and presses its OK button.
    bool AnswerSystemDialog(HWND dialog)
    {
        HWND edit = ::GetDlgItem(dialog, edt1);
        if (!edit)
            edit = FirstEditBox(dialog);
        if (!edit)
            return false;
        const QString typed = QDir::toNativeSeparators(name_);
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(typed)));
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
        return true;
    }

    QString name_;
    bool answered_ = false;
    QElapsedTimer waited_ = [] { QElapsedTimer t; t.start(); return t; }();
};

// A list file the reader's memory takes whole: 600 records, letters and
// digits mixed, a description with accents. Fetched back from the reader,
// each description comes with the blanks that fill it to its 13 bytes there.
QByteArray FullList(bool asFetched = false)
{
    QByteArray file("VR52LQ\r\n");
    for (int k = 0; k < 600; ++k) {
        QByteArray description = "Port\xE3o " + QByteArray::number(k);
        if (asFetched)
            description = description.leftJustified(13, ' ');
        file += QByteArray::number((k * 0x2B1F7 + 0xA0000) & 0xFFFFFF, 16).toUpper().rightJustified(6, '0') + "*" +
                description + "\r\n";
    }
    return file;
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Whether some pixel of the widget is drawn far darker than its face: its
// text was rendered (without a usable font captions stay blank or grey).
bool HasDarkText(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    int lightest = 0;
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
    }
    return lightest - darkest > 150;
}

} // namespace

class WindowsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyTabShowsInTheWindowsStyle();
    void slaveCommandsReachTheReader();
    void chosenComNumberIsThePortOpened();
    void listRoundTripThroughFileDialogsWithAccents();
    void activeTagPacketIsAnswered();
    void captureKeepsUpWithTheLine();
    void gravarKeepsTheWriteInTheRecord();
    void gravarNumbersThroughTheLinesServer();

private:
    TForm1& form() { return *form_; }
    QStringList messages_;
    QStringList errors_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<TForm1> form_;
};

void WindowsWindowTest::initTestCase()
{
    // Qt's texts come from translations/ beside the program.
    QVERIFY(console::LoadQtPortuguese());
}

void WindowsWindowTest::init()
{
    // A folder with accents in its name holds every file a case writes.
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(QDir(folder_->path()).mkdir(U("técnico ação")));
    messages_.clear();
    errors_.clear();
    ui_hooks::showMessage = [this](const QString& text) { messages_ << text; };
    ui_hooks::showError = [this](const QString& text) { errors_ << text; };
    form_ = std::make_unique<TForm1>();
    form_->FormCreate();
    form_->resize(800, 600);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get(), 30000));
}

void WindowsWindowTest::cleanup()
{
    form_.reset();
    ui_hooks::ResetToDefaults();
    folder_.reset();
}

void WindowsWindowTest::everyTabShowsInTheWindowsStyle()
{
    // The style plugin beside the program; without it Qt falls back to its plain "windows".
    QCOMPARE(QApplication::style()->name(), QStringLiteral("windowsvista"));
    for (int i = 0; i < form().PageControl1->count(); ++i) {
        form().PageControl1->setCurrentIndex(i);
        QWidget* sheet = form().PageControl1->widget(i);
        QTRY_VERIFY(sheet->isVisible());
        QVERIFY(sheet->width() > 600 && sheet->height() > 400);
    }
    form().PageControl1->setCurrentWidget(form().TabSheet1);
    QVERIFY2(HasDarkText(form().Button2), "the captions are not drawn: is a Tahoma font in the Wine prefix?");

    // COMn is the system's own port: the Linux device chooser stays hidden.
    form().PageControl1->setCurrentWidget(form().TabSheet3);
    QTRY_VERIFY(form().cbSER->isVisible());
    for (QWidget* hidden : {static_cast<QWidget*>(form().lbDEV), static_cast<QWidget*>(form().cbDEV),
                            static_cast<QWidget*>(form().btATU), static_cast<QWidget*>(form().lbORIG)})
        QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
}

void WindowsWindowTest::slaveCommandsReachTheReader()
{
    form().PageControl1->setCurrentWidget(form().TabSheet1);
    form().Button2->click(); // beep: silent on success
    form().Button1->click();
    QVERIFY2(form().Memo1->toPlainText().contains(QStringLiteral("Hexa: 0012345678 - Decimal: 305419896")),
             qPrintable(form().Memo1->toPlainText()));
    // A setting written and read back ("Grava N. Série" stays disabled in the window).
    form().Edit4->setText(QStringLiteral("3C"));
    form().Button11->click();
    QVERIFY2(form().Memo1->toPlainText().contains(U("Gravação concluída!")), qPrintable(form().Memo1->toPlainText()));
    form().Edit4->clear();
    form().Button12->click();
    QCOMPARE(form().Edit4->text(), QStringLiteral("3C"));
    form().Button9->click();
    QCOMPARE(form().Edit3->text(), QStringLiteral("123456"));
    QCOMPARE(messages_, QStringList());
    QCOMPARE(errors_, QStringList());
}

void WindowsWindowTest::chosenComNumberIsThePortOpened()
{
    // COM3 is mapped to a link no reader has placed.
    form().PageControl1->setCurrentWidget(form().TabSheet3);
    form().cbSER->setCurrentIndex(2);
    form().PageControl1->setCurrentWidget(form().TabSheet1);
    form().Button2->click();
    QCOMPARE(messages_, QStringList{U("Não foi possível abrir a porta serial!!")});
    QVERIFY(!vr52lq::PortOpen);

    messages_.clear();
    form().cbSER->setCurrentIndex(0);
    form().Button2->click();
    QCOMPARE(messages_, QStringList());
}

void WindowsWindowTest::listRoundTripThroughFileDialogsWithAccents()
{
    const QDir folder(QDir(folder_->path()).filePath(U("técnico ação")));
    const QString sent = folder.filePath(U("lista de ação.txt"));
    const QString fetched = folder.filePath(U("cópia é.txt"));
    {
        QFile file(sent);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(FullList());
    }
    form().PageControl1->setCurrentWidget(form().TabSheet4);

    FileDialogAnswer open(sent);
    form().Button22->click(); // "Carregar": the whole file to the reader
    QVERIFY(open.answered());
    QCOMPARE(messages_, QStringList{U("Lista gravada com sucesso!!")});

    messages_.clear();
    FileDialogAnswer save(fetched);
    form().Button21->click(); // "Descarregar": the reader's list to a file
    QVERIFY(save.answered());
    QCOMPARE(messages_, QStringList());
    QCOMPARE(errors_, QStringList());
    QCOMPARE(Contents(fetched), FullList(true));
    QCOMPARE(form().sgCAD->item(599, 1)->text(), U("Portão 599   "));
}

void WindowsWindowTest::activeTagPacketIsAnswered()
{
    form().PageControl1->setCurrentWidget(form().TabSheet5);
    form().Button28->click(); // "Enviar": read the whole memory
    const QStringList lines = form().Memo4->toPlainText().split(QLatin1Char('\n'));
    QVERIFY2(QRegularExpression(U("^Comunicação OK!! TEMPO: \\d+$")).match(lines.last()).hasMatch(),
             qPrintable(lines.last()));
    QCOMPARE(messages_, QStringList());
}

// A reader in master mode sending back to back at 19200 bit/s (a frame every
// 12 ms): the window reads through the system's port calls, logs every frame
// and leaves little waiting in the port.
void WindowsWindowTest::captureKeepsUpWithTheLine()
{
    constexpr int kSeconds = 15;
    const QString tagLine = QStringLiteral(" - TAG: 0012345678 - Decimal: 305419896");
    form().PageControl1->setCurrentWidget(form().TabSheet2);
    form().rbPROT2->setChecked(true);
    form().btCAP->click();
    QVERIFY(form().CaptureRunning);

    int32_t mostWaiting = 0;
    for (int i = 0; i < kSeconds * 4; ++i) {
        QTest::qWait(250);
        mostWaiting = std::max(mostWaiting, vr52lq::InputQueueCount());
    }
    form().btCAP->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form().CaptureRunning && !vr52lq::PortOpen, 10000);

    const QString log = form().Memo2->toPlainText();
    const int frames = static_cast<int>(log.count(tagLine));
    qInfo("%d frames in %d s; most bytes waiting in the port: %d", frames, kSeconds, mostWaiting);
    // The reader paces itself natively; half the line's rate leaves room for a loaded machine.
    QVERIFY2(frames > kSeconds * 1000 / 12 / 2, qPrintable(QString::number(frames)));
    // Under a second of frames: a tick takes at most 32 frames and the next
    // one starts 100 ms later, and Wine's drawing holds the window at times.
    QVERIFY2(mostWaiting < 83 * 23, qPrintable(QString::number(mostWaiting)));
    QVERIFY2(!log.contains(U("Atenção")), qPrintable(log.right(2000)));
}

void WindowsWindowTest::gravarKeepsTheWriteInTheRecord()
{
#if VR52LQ_HAVE_RECORD
    namespace record = vr52lq::record;
    const QString file = QDir(folder_->path()).filePath(U("técnico ação/registro.sqlite"));
    ::SetEnvironmentVariableW(L"VR52LQ_RECORD_PATH", Wide(QDir::toNativeSeparators(file)));
    ::SetEnvironmentVariableW(L"VR52LQ_STATION_FILE",
                              Wide(QDir::toNativeSeparators(QDir(folder_->path()).filePath(U("estação.ini")))));
    ::SetEnvironmentVariableW(L"VR52LQ_STATION", Wide(U("Estação São João")));
    ::SetEnvironmentVariableW(L"VR52LQ_RECORD_URL", nullptr);
    ui_hooks::currentDate = [] { return QDate(2024, 3, 1); };
    QStringList questions;
    ui_hooks::askQuestion = [&questions](const QString& text) {
        questions << text;
        return false;
    };
    form().PageControl1->setCurrentWidget(form().TabSheet6);
    form().Edit11->setText(QStringLiteral("05"));
    form().Edit12->setText(QStringLiteral("001"));
    form().Button31->click();
    QVERIFY2(form().Memo5->toPlainText().contains(QStringLiteral("TAG lido!!")), qPrintable(form().Memo5->toPlainText()));
    QCOMPARE(messages_, QStringList());

    const auto kept = record::ProductionRecord(record::RecordSettingsFromEnvironment()).Latest({});
    QCOMPARE(kept.size(), std::size_t{1});
    QCOMPARE(kept[0].state, record::RecordState::Written);
    QCOMPARE(kept[0].serial, 524001);
    QCOMPARE(QString::fromStdString(kept[0].station), U("Estação São João"));
    QVERIFY(QFile::exists(file));

    // The record is read back: the same number again is a repeat, asked first.
    form().Button31->click();
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions[0].startsWith(U("Número de série 524001 já gravado em ")), qPrintable(questions[0]));
    QCOMPARE(record::ProductionRecord(record::RecordSettingsFromEnvironment()).Latest({}).size(), std::size_t{1});
#else
    QSKIP("this build keeps no production record");
#endif
}

// The line's server (with_record_server.sh starts one: TLS only, the
// password in the user's pgpass.conf): "Gravar" keeps its number there, and
// the same number again is a repeat, asked first.
void WindowsWindowTest::gravarNumbersThroughTheLinesServer()
{
#if VR52LQ_HAVE_RECORD
    namespace record = vr52lq::record;
    const QString url = qEnvironmentVariable("VR52LQ_TEST_RECORD_URL");
    if (url.isEmpty())
        QSKIP("no record server (with_record_server.sh starts one)");
    ::SetEnvironmentVariableW(L"VR52LQ_RECORD_URL", Wide(url));
    // Each run's server is a new record: the prefix's own memory of the
    // station would know the server of the run before.
    ::SetEnvironmentVariableW(L"VR52LQ_STATION_FILE",
                              Wide(QDir::toNativeSeparators(QDir(folder_->path()).filePath(U("estação.ini")))));
    ::SetEnvironmentVariableW(L"VR52LQ_STATION", Wide(U("Estação Windows")));
    ui_hooks::currentDate = [] { return QDate(2024, 3, 1); };
    QStringList questions;
    ui_hooks::askQuestion = [&questions](const QString& text) {
        questions << text;
        return false;
    };
    form().PageControl1->setCurrentWidget(form().TabSheet6);
    form().Edit11->setText(QStringLiteral("05"));
    form().Edit12->setText(QStringLiteral("001"));
    form().Button31->click();
    QVERIFY2(form().Memo5->toPlainText().contains(QStringLiteral("TAG lido!!")), qPrintable(form().Memo5->toPlainText()));
    QCOMPARE(messages_, QStringList());

    record::ProductionRecord server(record::RecordSettingsFromEnvironment());
    QVERIFY2(server.Location().rfind("servidor PostgreSQL localhost", 0) == 0, server.Location().c_str());
    const auto kept = server.Latest({});
    QCOMPARE(kept.size(), std::size_t{1});
    QCOMPARE(kept[0].serial, 524001);
    QCOMPARE(QString::fromStdString(kept[0].station), U("Estação Windows"));

    form().Button31->click();
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions[0].startsWith(U("Número de série 524001 já gravado em ")), qPrintable(questions[0]));
    ::SetEnvironmentVariableW(L"VR52LQ_RECORD_URL", nullptr);
#else
    QSKIP("this build keeps no production record");
#endif
}

QTEST_MAIN(WindowsWindowTest)
#include "windows_window_test.moc"
