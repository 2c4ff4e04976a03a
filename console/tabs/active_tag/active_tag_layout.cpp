// The "Tag Ativo" tab: its controls. The single packet and the sequence are
// in active_tag_packet.cpp, the page-write test in page_write_loop.cpp.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "active_tag_tab.h"
#include "fixed_pitch_font.h"
#include "tradiogroup.h"
#include "widget_factory.h"
#include "window_services.h"

using console::FixedPitchFont;
using console::KeepLastLines;
using console::Named;

namespace {
// The position of a button is the code sent: selectedInstruction in active_tag_packet.cpp walks
// the eight buttons in this same order and returns the index of the checked one, so rbINS3, "Grava
// Página", goes out as 3. Reordering the buttons means changing both lists.
QGroupBox* instructionBox(ActiveTagControls& f, QWidget* sheet)
{
    f.GroupBox2 = Named(new QGroupBox(QString::fromUtf8(" Instrução "), sheet), "GroupBox2");
    // Addresses of the struct's fields, so that the loop can fill them in. An array of plain
    // pointers would only hold copies and leave f unset.
    QRadioButton** buttons[] = {&f.rbINS0, &f.rbINS1, &f.rbINS2, &f.rbINS3,
                                &f.rbINS4, &f.rbINS5, &f.rbINS6, &f.rbINS7};
    const char* captions[] = {"Lê memória toda", "Grava ID de fábrica", "Lê ID de fábrica", "Grava Página",
                              "Lê Página",       "Grava ID do usuário", "Lê ID dp usuário", "Apaga memória toda"};
    auto* grid = new QGridLayout(f.GroupBox2);
    for (int i = 0; i < 8; ++i) {
        // Held in a variable because constData() points into it and must stay valid through the
        // call.
        const QByteArray name = "rbINS" + QByteArray::number(i);
        *buttons[i] = console::NewRadioButton(f.GroupBox2, name.constData(), captions[i]);
        // Fills downwards, four to a column: i = 5 lands in row 1, column 1.
        grid->addWidget(*buttons[i], i % 4, i / 4);
    }
    // Radio buttons under one parent exclude each other, so once one is checked there is always a
    // choice. The starting one is a read, so a click on "Enviar" before choosing writes nothing to
    // the tag.
    f.rbINS0->setChecked(true);
    return f.GroupBox2;
}

// Bit count, then "Página" and "Compl 1" .. "Compl 8".
QGridLayout* packetFields(ActiveTagControls& f, QWidget* sheet)
{
    // Created without a parent; addLayout in BuildLayout takes ownership of it.
    auto* grid = new QGridLayout;
    f.Label22 = console::NewLabel(sheet, "Label22", "Número de bits");
    f.Edit10 = console::NewEdit(sheet, "Edit10", "12");
    grid->addWidget(f.Label22, 0, 0);
    grid->addWidget(f.Edit10, 1, 0);

    struct Field {
        QLabel** label;
        const char* labelName;
        const char* caption;
        QLineEdit** edit;
        const char* editName;
    };
    // The order matches the packet: tabChoices reads edC1 to edC9 into data[0] to data[8], so the
    // page is data[0] and "Compl 1" is data[1].
    const Field fields[] = {
        {&f.Label18, "Label18", "Página", &f.edC1, "edC1"},   {&f.Label19, "Label19", "Compl 1", &f.edC2, "edC2"},
        {&f.Label20, "Label20", "Compl 2", &f.edC3, "edC3"},  {&f.Label21, "Label21", "Compl 3", &f.edC4, "edC4"},
        {&f.Label23, "Label23", "Compl 4", &f.edC5, "edC5"},  {&f.Label24, "Label24", "Compl 5", &f.edC6, "edC6"},
        {&f.Label25, "Label25", "Compl 6", &f.edC7, "edC7"},  {&f.Label26, "Label26", "Compl 7", &f.edC8, "edC8"},
        {&f.Label31, "Label31", "Compl 8", &f.edC9, "edC9"},
    };
    for (int i = 0; i < 9; ++i) {
        const Field& field = fields[i];
        *field.label = console::NewLabel(sheet, field.labelName, field.caption);
        *field.edit = console::NewEdit(sheet, field.editName, "00", 50);
        // The page stands apart in the first column; its eight bytes fill two
        // rows of four beside it.
        const int row = i == 0 ? 2 : 2 + 2 * ((i - 1) / 4);
        // For i = 4 this gives row 2, column 4, the end of the first four; i = 5 starts the next
        // ones at row 4, column 1. Rows advance by two because each edit sits under its label.
        const int column = i == 0 ? 0 : 1 + (i - 1) % 4;
        grid->addWidget(*field.label, row, column);
        grid->addWidget(*field.edit, row + 1, column);
    }
    return grid;
}

QVBoxLayout* testCounters(ActiveTagControls& f, QWidget* sheet)
{
    auto* column = new QVBoxLayout;
    QLabel** labels[] = {&f.Label27, &f.Label28, &f.Label29};
    const char* names[] = {"Label27", "Label28", "Label29"};
    for (int i = 0; i < 3; ++i) {
        *labels[i] = console::NewLabel(sheet, names[i], "aaaaa");
        column->addWidget(*labels[i]);
    }
    return column;
}

// The captions of Button29 and Button30 repeat the startCaption given to their loops in
// MakePageWriteTest and MakeSequence; change them together.
QHBoxLayout* actionButtons(ActiveTagControls& f, QWidget* sheet)
{
    auto* row = new QHBoxLayout;
    f.Button28 = console::NewButton(sheet, "Button28", "Enviar");
    f.Button29 = console::NewButton(sheet, "Button29", "Iniciar Teste");
    f.Button30 = console::NewButton(sheet, "Button30", "Iniciar");
    row->addWidget(f.Button28);
    row->addWidget(f.Button29);
    row->addWidget(f.Button30);
    row->addStretch(1);
    return row;
}

QPlainTextEdit* logMemo(ActiveTagControls& f, QWidget* sheet)
{
    f.Memo4 = KeepLastLines(Named(new QPlainTextEdit(sheet), "Memo4"));
    // Answer bytes line up in columns only in a fixed-width font.
    f.Memo4->setFont(FixedPitchFont());
    f.Memo4->setPlainText(QStringLiteral("Memo1"));
    return f.Memo4;
}
} // namespace

// Must run first in the constructor: MakePageWriteTest and MakeSequence copy Button29, Button30
// and Memo4 into their loop settings, and those pointers are null until this has run.
void ActiveTagTab::BuildLayout(QWidget* sheet)
{
    c_.rgANT = Named(new TRadioGroup(QStringLiteral(" Antena "),
                                  {QStringLiteral("Antena 1"), QStringLiteral("Antena 2"), QStringLiteral("Antena 3"),
                                   QStringLiteral("Antena 4")},
                                  4, sheet),
                  "rgANT");
    c_.rgTMP = Named(new TRadioGroup(QStringLiteral(" Tempo de resposta "),
                                  {QStringLiteral("Tempo 1"), QStringLiteral("Tempo 2"), QStringLiteral("Tempo 3"),
                                   QStringLiteral("Tempo 4")},
                                  4, sheet),
                  "rgTMP");
    // choice() sends the index and turns "none" into 0, so selecting item 0 makes the tab show
    // what would go out.
    c_.rgANT->setItemIndex(0);
    c_.rgTMP->setItemIndex(0);

    auto* left = new QVBoxLayout;
    left->addWidget(c_.rgANT);
    left->addWidget(c_.rgTMP);
    left->addWidget(instructionBox(c_, sheet));
    left->addLayout(packetFields(c_, sheet));
    left->addLayout(actionButtons(c_, sheet));
    left->addLayout(testCounters(c_, sheet));
    left->addStretch(1);

    auto* page = new QHBoxLayout(sheet);
    page->addLayout(left);
    // The stretch factor gives the spare width to the log.
    page->addWidget(logMemo(c_, sheet), 1);

    console::WindowServices::Connect(c_.Button28, [this] { Button28Click(); });
    // Button29Click and Button30Click use loops that the constructor creates after this method
    // returns, so no click may be delivered before construction ends.
    console::WindowServices::Connect(c_.Button29, [this] { Button29Click(); });
    console::WindowServices::Connect(c_.Button30, [this] { Button30Click(); });
}

// Button28 opens the port through RunAction, the other two through their loops. The remaining
// controls only describe the packet and stay out of the list.
std::vector<QWidget*> ActiveTagTab::PortControls() const
{
    return {c_.Button28, c_.Button29, c_.Button30};
}
