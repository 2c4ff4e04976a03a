// Qt's own texts in the window are Portuguese, and the file dialogs behave as
// the list tab expects: saving over a file asks nothing, and a typed name that
// does not exist reaches the tab's "Arquivo não existente!!".
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <functional>

#include "dialog_language.h"
#include "form_fixture.h"
#include "temp_folder.h"

namespace {
// Acts on the file dialog once it is up; also notes any message box that
// opens over it (a question the dialog should not have asked) and closes it.
struct DialogDriver {
    QStringList questions;
    QString acceptText;

    void typeAndAccept(const QString& name)
    {
        QTimer::singleShot(0, [this, name] { drive(name); });
    }

private:
    void drive(const QString& name)
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(10, [this, name] { drive(name); });
            return;
        }
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
            acceptText = buttons->buttons().value(0)->text();
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        QTimer::singleShot(200, [this, guard = QPointer<QFileDialog>(dialog)] { closeQuestion(guard); });
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    }

    // Refusing the question leaves the file dialog up: cancel that too.
    void closeQuestion(const QPointer<QFileDialog>& dialog)
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            questions << box->text();
            box->reject();
            if (dialog)
                QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    }
};
} // namespace

class DialogLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        translated_ = console::LoadQtPortuguese();
    }

    void init() { f_.setUp(); }
    void cleanup() { f_.tearDown(); }

    void standardButtonsArePortuguese()
    {
        if (!translated_)
            QSKIP("qtbase_pt_BR.qm is not installed (Debian: qt6-translations-l10n)");
        QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sim"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), U("Não"));
    }

    void savingOverAFileAsksNothing()
    {
        const QString file = folder_.filePath(QStringLiteral("lista.txt"));
        std::ofstream(file.toStdString()) << "antiga\r\n";
        DialogDriver driver;
        driver.typeAndAccept(file);
        f_.form->findChild<QPushButton*>(QStringLiteral("Button20"))->click();

        QVERIFY2(driver.questions.isEmpty(), qPrintable(driver.questions.join(QLatin1Char('\n'))));
        QVERIFY(FileContents(file.toStdString()).rfind("VR52LQ", 0) == 0);
        QVERIFY(f_.errors.isEmpty());
        if (translated_)
            QCOMPARE(driver.acceptText.remove(QLatin1Char('&')), QStringLiteral("Salvar"));
    }

    void typedMissingNameReachesTheTab()
    {
        DialogDriver driver;
        driver.typeAndAccept(folder_.filePath(QStringLiteral("nao-existe.txt")));
        f_.form->findChild<QPushButton*>(QStringLiteral("Button19"))->click();

        QVERIFY(driver.questions.isEmpty());
        QCOMPARE(f_.messages, QStringList{U("Arquivo não existente!!")});
        if (translated_)
            QCOMPARE(driver.acceptText.remove(QLatin1Char('&')), QStringLiteral("Abrir"));
    }

private:
    QTemporaryDir folder_;
    FormFixture f_;
    bool translated_ = false;
};

QTEST_MAIN(DialogLanguageTest)
#include "dialog_language_test.moc"
