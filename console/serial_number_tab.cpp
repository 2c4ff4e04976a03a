// The "Número de Série" tab: week, year and running number written into an
// active tag's factory ID and read back.
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QValidator>

#include "conversion_error.h"
#include "decimal_text.h"
#include "messages.h"
#include "serial_numbering.h"
#include "text_edge.h"
#include "tform1.h"
#include "ui_hooks.h"
#include "widget_factory.h"

using console::Named;

namespace {
// Limits what the technician types, not what "+1" writes: "999" steps to
// "1000", and QLineEdit's own maximum length would cut that back to "100".
class TypedLengthLimit : public QValidator {
public:
    TypedLengthLimit(int maximum, QObject* parent) : QValidator(parent), maximum_(maximum) {}
    State validate(QString& text, int&) const override { return text.size() <= maximum_ ? Acceptable : Invalid; }

private:
    int maximum_;
};
} // namespace

void TForm1::BuildSerialNumberTab()
{
    Label32 = console::NewLabel(TabSheet6, "Label32", "Semana");
    Edit11 = console::NewEdit(TabSheet6, "Edit11", "00");
    Edit11->setValidator(new TypedLengthLimit(2, Edit11));
    Label33 = console::NewLabel(TabSheet6, "Label33", "Número");
    Edit12 = console::NewEdit(TabSheet6, "Edit12", "001");
    Edit12->setValidator(new TypedLengthLimit(3, Edit12));
    Button31 = console::NewButton(TabSheet6, "Button31", "Gravar");
    Button36 = console::NewButton(TabSheet6, "Button36", "+1");
    Button35 = console::NewButton(TabSheet6, "Button35", "Apaga");
    Memo5 = Named(new QPlainTextEdit(TabSheet6), "Memo5");
    Memo5->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* grid = new QGridLayout(TabSheet6);
    grid->addWidget(Label32, 0, 0);
    grid->addWidget(Edit11, 1, 0);
    grid->addWidget(Label33, 0, 1);
    grid->addWidget(Edit12, 1, 1);
    grid->addWidget(Button36, 1, 2);
    grid->addWidget(Button31, 2, 0);
    grid->addWidget(Button35, 2, 1);
    grid->addWidget(Memo5, 3, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);

    Connect(Button31, &TForm1::Button31Click);
    Connect(Button35, &TForm1::Button35Click);
    Connect(Button36, &TForm1::Button36Click);
}

void TForm1::Button31Click()
{
    const std::string text = vr52lq::SerialNumberText(console::EditBytes(Edit11), ui_hooks::currentDate().year(),
                                                      console::EditBytes(Edit12));
    int32_t serial = 0;
    try {
        serial = vr52lq::StrToInt(text);
    } catch (const vr52lq::ConversionError&) {
        ShowMessage(vr52lq::msg::kFunctionError);
        return;
    }
    vr52lq::SerialWriteReport written;
    const Action action{vr52lq::msg::kOpenFailPortaSerial, OpenFailure::Box, false, false, Memo5};
    RunAction(
        action,
        [&](uint8_t& err) {
            written = vr52lq::WriteAndVerifySerialNumber(serial);
            err = written.err;
            return true; // every outcome, a failed exchange included, is told in lines
        },
        [&] {
            for (const std::string& line : written.lines)
                AddLine(Memo5, line);
        });
}

void TForm1::Button36Click()
{
    // Text that is not a whole number goes to the error box and stays as typed.
    Edit12->setText(QString::fromStdString(vr52lq::NextRunningNumber(console::EditBytes(Edit12))));
}

void TForm1::Button35Click()
{
    Memo5->clear();
}
