// The "Número de Série" tab: week, year and running number written into an
// active tag's factory ID and read back.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValidator>

#include "action.h"
#include "numbering/serial_numbering.h"
#include "serial_number_tab.h"
#include "text/conversion_error.h"
#include "text/decimal_text.h"
#include "text/messages.h"
#include "text_edge.h"
#include "ui_hooks.h"
#include "widget_factory.h"
#include "window_services.h"

using console::Named;

namespace {
// Limits what the technician types, not what "+1" writes: "999" steps to
// "1000", and QLineEdit's own maximum length would cut that back to "100".
class TypedLengthLimit : public QValidator {
public:
    TypedLengthLimit(int maximum, QObject* parent) : QValidator(parent), maximum_(maximum) {}
    // Invalid makes the edit refuse the keystroke. Shorter text passes, empty or not a number
    // included; that is found out when the number is used.
    State validate(QString& text, int&) const override { return text.size() <= maximum_ ? Acceptable : Invalid; }

private:
    int maximum_;
};
} // namespace

SerialNumberTab::SerialNumberTab(QWidget* sheet, SerialNumberControls& controls, console::WindowServices& window)
    : c_(controls), window_(window), record_(window), sheet_(sheet)
{
    c_.Label32 = console::NewLabel(sheet, "Label32", "Semana");
    // This week rather than "00": a week outside 01-53 is refused, since it
    // would go into the tag for good.
    c_.Edit11 = console::NewEdit(sheet, "Edit11", "");
    c_.Edit11->setText(QStringLiteral("%1").arg(ui_hooks::currentDate().weekNumber(), 2, 10, QLatin1Char('0')));
    c_.Edit11->setValidator(new TypedLengthLimit(2, c_.Edit11));
    c_.Label33 = console::NewLabel(sheet, "Label33", "Número");
    c_.Edit12 = console::NewEdit(sheet, "Edit12", "001");
    c_.Edit12->setValidator(new TypedLengthLimit(3, c_.Edit12));
    c_.Button31 = console::NewButton(sheet, "Button31", "Gravar");
    c_.Button36 = console::NewButton(sheet, "Button36", "+1");
    c_.btPROX = console::NewButton(sheet, "btPROX", "Próximo livre");
    c_.Button35 = console::NewButton(sheet, "Button35", "Apaga");
    c_.btREG = console::NewButton(sheet, "btREG", "Registro");
    c_.btCONF = console::NewButton(sheet, "btCONF", "Conferir no tag");
    c_.btCONF->setEnabled(false);
    c_.lbREG = console::NewLabel(sheet, "lbREG", "");
    c_.Memo5 = Named(new QPlainTextEdit(sheet), "Memo5");
    c_.Memo5->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const char* unavailable = SerialNumberRecord::UnavailableText();
    c_.lbREG->setText(QString::fromUtf8(unavailable ? unavailable : ""));
    c_.lbREG->setVisible(unavailable != nullptr);
    c_.btPROX->setEnabled(unavailable == nullptr);
    c_.btREG->setEnabled(unavailable == nullptr);
    buildLayout(sheet);

    console::WindowServices::Connect(c_.Button31, [this] { Button31Click(); });
    console::WindowServices::Connect(c_.Button35, [this] { Button35Click(); });
    console::WindowServices::Connect(c_.Button36, [this] { Button36Click(); });
    console::WindowServices::Connect(c_.btPROX, [this] { btPROXClick(); });
    console::WindowServices::Connect(c_.btREG, [this] { btREGClick(); });
    console::WindowServices::Connect(c_.btCONF, [this] { btCONFClick(); });
}

void SerialNumberTab::buildLayout(QWidget* sheet)
{
    auto* grid = new QGridLayout(sheet);
    grid->addWidget(c_.Label32, 0, 0);
    grid->addWidget(c_.Edit11, 1, 0);
    grid->addWidget(c_.Label33, 0, 1);
    grid->addWidget(c_.Edit12, 1, 1);
    grid->addWidget(c_.Button36, 1, 2);
    grid->addWidget(c_.btPROX, 1, 3);
    grid->addWidget(c_.Button31, 2, 0);
    grid->addWidget(c_.Button35, 2, 1);
    grid->addWidget(c_.btCONF, 2, 2);
    grid->addWidget(c_.btREG, 2, 3);
    grid->addWidget(c_.lbREG, 3, 0, 1, 5);
    grid->addWidget(c_.Memo5, 4, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(4, 1);
}

void SerialNumberTab::Button31Click()
{
    const int year = ui_hooks::currentDate().year();
    const std::string week = console::EditBytes(c_.Edit11);
    const std::string number = console::EditBytes(c_.Edit12);
    int32_t serial = 0;
    try {
        serial = vr52lq::StrToInt(vr52lq::SerialNumberText(week, year, number));
    } catch (const vr52lq::ConversionError&) {
        window_.ShowMessage(vr52lq::msg::kFunctionError);
        return;
    }
    if (!vr52lq::IsProductionWeek(week)) {
        window_.ShowMessage(QString::fromStdString(vr52lq::WeekRefusal()));
        return;
    }
    record_.Write({week, year, number, serial}, [this, serial] { return writeTag(serial); });
    offerSettle();
}

std::optional<vr52lq::SerialWriteReport> SerialNumberTab::writeTag(int32_t serial)
{
    // Stays empty when the port does not open, because the operation below then never runs; the
    // record takes that as nothing sent.
    std::optional<vr52lq::SerialWriteReport> written;
    RunAction(window_, {.openFailureText = vr52lq::msg::kOpenFailPortaSerial,
                        .openFailure = console::OpenFailure::Box,
                        .log = c_.Memo5,
                        .operation = [&](uint8_t& err) {
                            written = vr52lq::WriteAndVerifySerialNumber(serial);
                            // Passed on to RunAction as well, although the lines already tell the
                            // technician how the exchange went.
                            err = written->err;
                            // Every outcome, a failed exchange included, is told in lines.
                            for (const std::string& line : written->lines)
                                console::WindowServices::AddLine(c_.Memo5, line);
                            return console::Outcome::ReportedItself;
                        }});
    return written;
}

// Counts on from the typed text alone; unlike btPROXClick it does not ask the record whether the
// number is free.
void SerialNumberTab::Button36Click()
{
    // Text that is not a whole number goes to the error box and stays as typed.
    c_.Edit12->setText(QString::fromStdString(vr52lq::NextRunningNumber(console::EditBytes(c_.Edit12))));
}

// Clears the log only: the tag, the record and the typed week and number stay as they are.
void SerialNumberTab::Button35Click()
{
    c_.Memo5->clear();
}

void SerialNumberTab::btPROXClick()
{
    // Leaves the number as it was when the record cannot say.
    if (!vr52lq::IsProductionWeek(console::EditBytes(c_.Edit11))) {
        window_.ShowMessage(QString::fromStdString(vr52lq::WeekRefusal()));
        return;
    }
    if (const auto next = record_.NextFree(console::EditBytes(c_.Edit11), ui_hooks::currentDate().year()))
        c_.Edit12->setText(QString::fromStdString(*next));
}

void SerialNumberTab::btREGClick()
{
    record_.ShowList(sheet_, [this](int32_t serial, int64_t id) { settle(serial, id); });
}

void SerialNumberTab::btCONFClick()
{
    if (const auto lost = record_.LostSerial())
        settle(*lost, std::nullopt);
}

void SerialNumberTab::settle(int32_t serial, std::optional<int64_t> id)
{
    // The list's button is no port control of the tab: a loop holding the
    // port, or an operation under way, is not cut short by it.
    if (window_.LoopHoldsPort() || window_.PortWorkUnderWay()) {
        window_.ShowMessage(QString::fromUtf8("A porta está em uso: pare o que a usa e confira de novo."));
        return;
    }
    const auto lines = record_.Settle(serial, id, [this, serial] { return readTag(serial); });
    for (const std::string& line : lines.value_or(std::vector<std::string>{}))
        console::WindowServices::AddLine(c_.Memo5, line);
    offerSettle();
}

std::optional<vr52lq::SerialReadReport> SerialNumberTab::readTag(int32_t serial)
{
    std::optional<vr52lq::SerialReadReport> read;
    RunAction(window_, {.openFailureText = vr52lq::msg::kOpenFailPortaSerial,
                        .openFailure = console::OpenFailure::Box,
                        .log = c_.Memo5,
                        .operation = [&](uint8_t& err) {
                            read = vr52lq::ReadSerialNumberBack(serial);
                            err = read->err;
                            for (const std::string& line : read->lines)
                                console::WindowServices::AddLine(c_.Memo5, line);
                            return console::Outcome::ReportedItself;
                        }});
    return read;
}

void SerialNumberTab::offerSettle()
{
    c_.btCONF->setEnabled(record_.LostSerial().has_value());
}

std::vector<QWidget*> SerialNumberTab::PortControls() const
{
    return {c_.Button31, c_.btCONF};
}
