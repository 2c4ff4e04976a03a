/*
 * Builds the slave tab: creates its widgets, arranges them in three group boxes beside the Memo1
 * log, then connects them to their handlers. The widgets are kept in TForm1 fields that the
 * handlers read and write later, so the tab must be built before any handler runs. The edits start
 * with fixed texts; nothing is read from or sent to the reader while building.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "loop_captions.h"
#include "tform1.h"
#include "widget_factory.h"

using namespace console;

namespace {
// One reader setting per row: caption, value, unit or note, then its
// write and read buttons.
void addSettingRow(QGridLayout* grid, int row, QLabel* caption, QWidget* value, QWidget* unit, QPushButton* write,
                   QPushButton* read)
{
    grid->addWidget(caption, row, 0, Qt::AlignRight);
    grid->addWidget(value, row, 1);
    // A null unit or button leaves its cell empty without shifting the rest. The relay time row,
    // for instance, has no read button, yet its write button still lines up in column 3.
    if (unit)
        grid->addWidget(unit, row, 2);
    if (write)
        grid->addWidget(write, row, 3);
    if (read)
        grid->addWidget(read, row, 4);
}

// A note under a setting, in the columns to the right of its caption.
void addNoteRow(QGridLayout* grid, int row, QLabel* note)
{
    // One row high and four columns wide, so a long note spreads over columns 1 to 4 instead of
    // widening a single one.
    grid->addWidget(note, row, 1, 1, 4);
}
} // namespace

void TForm1::BuildSlaveTab()
{
    QWidget* tab = TabSheet1;
    cbMTR = NewCheckBox(tab, "cbMTR", "Comunicação no Modo MASTER");
    // This is a copy of the font; the changes take effect only when setFont hands it back, and the
    // family stays as it was.
    QFont bold = cbMTR->font();
    bold.setBold(true);
    bold.setPointSize(10);
    cbMTR->setFont(bold);

    // The constructor's string is the log's initial contents, so the log opens showing the word
    // Memo1.
    Memo1 = Named(new QPlainTextEdit(QStringLiteral("Memo1"), tab), "Memo1");
    Memo1->setMinimumWidth(160);

    auto* commands = new QGroupBox(tab);
    Button2 = NewButton(commands, "Button2", "Beep");
    Button1 = NewButton(commands, "Button1", "Leitura Tag Ativo");
    cbE1 = NewCheckBox(commands, "cbE1", "Verificar E1");
    Button3 = NewButton(commands, "Button3", "Aciona Relé");
    Button4 = NewButton(commands, "Button4", "Desaciona Relé");
    Button6 = NewButton(commands, "Button6", "Nível Lógico das Portas");
    Button5 = NewButton(commands, "Button5", "Pulsar Relé");
    Edit1 = NewEdit(commands, "Edit1", "200", 60);
    Label1 = NewLabel(commands, "Label1", "mS");
    Button34 = NewButton(commands, "Button34", kStartSlaveCaption);

    auto* commandGrid = new QGridLayout(commands);
    commandGrid->addWidget(Button2, 0, 0);
    commandGrid->addWidget(Button3, 0, 1);
    commandGrid->addWidget(Button4, 0, 2);
    // Spans columns 3 and 4, above the pulse time and Button34 of the next row.
    commandGrid->addWidget(Button6, 0, 3, 1, 2);
    commandGrid->addWidget(Button1, 1, 0);
    commandGrid->addWidget(cbE1, 1, 1);
    commandGrid->addWidget(Button5, 1, 2);
    // The pulse time and its unit share one grid cell; the stretch takes the spare width, so the
    // unit stays beside the edit.
    auto* pulse = new QHBoxLayout;
    pulse->addWidget(Edit1);
    pulse->addWidget(Label1);
    pulse->addStretch();
    commandGrid->addLayout(pulse, 1, 3);
    commandGrid->addWidget(Button34, 1, 4);

    auto* settings = new QGroupBox(tab);
    Label4 = NewLabel(settings, "Label4", "N. Série    52");
    Edit3 = NewEdit(settings, "Edit3", "123456");
    Button8 = NewButton(settings, "Button8", "Grava N. Série");
    Button8->setEnabled(false); // nothing in the window enables it
    Button9 = NewButton(settings, "Button9", "Lê N. Série");
    Label5 = NewLabel(settings, "Label5", "Cabeça    $");
    Edit2 = NewEdit(settings, "Edit2", "80");
    Label2 = NewLabel(settings, "Label2", "(hexa)");
    Button7 = NewButton(settings, "Button7", "Grava Cabeça");
    Button10 = NewButton(settings, "Button10", "Lê Cabeça");
    Label7 = NewLabel(settings, "Label7", "Facility Code    $");
    Edit4 = NewEdit(settings, "Edit4", "00");
    Label6 = NewLabel(settings, "Label6", "($00 ou $FF p/ ignorar)");
    Button11 = NewButton(settings, "Button11", "Grava F. Code");
    Button12 = NewButton(settings, "Button12", "Lê F. Code");

    auto* settingGrid = new QGridLayout(settings);
    addSettingRow(settingGrid, 0, Label4, Edit3, nullptr, Button8, Button9);
    addSettingRow(settingGrid, 1, Label5, Edit2, Label2, Button7, Button10);
    // Label6 goes into the note row below rather than the unit column, hence the null unit.
    addSettingRow(settingGrid, 2, Label7, Edit4, nullptr, Button11, Button12);
    addNoteRow(settingGrid, 3, Label6);
    // Spare width goes to the unit column, which keeps the captions and edits compact and the
    // buttons at the right edge.
    settingGrid->setColumnStretch(2, 1);

    auto* master = new QGroupBox(tab);
    Label8 = NewLabel(master, "Label8", "Tipo de Protocolo serial MASTER");
    // The order matters: Button13Click passes the current index to ProtocolByte, and Button14Click
    // selects the index split from the byte read. Moving an entry changes what is sent for it;
    // adding one raises the highest index that Button14Click will select.
    cbPROT = NewChoice(master, "cbPROT", {"Padrão", "VR52LQ", "VR52LQ com confirmação"});
    cbENV = NewCheckBox(master, "cbENV", "Enviar o tempo todo");
    Button13 = NewButton(master, "Button13", "Gravar");
    Button14 = NewButton(master, "Button14", "Ler");
    Label13 = NewLabel(master, "Label13", "Tempo de acionamento do relé (master)");
    Label13->setWordWrap(true);
    Label13->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Entered in ms but sent as a one-byte count. Button26Click logs count * 250, so 250 ms goes
    // with a count of 1.
    Edit7 = NewEdit(master, "Edit7", "250");
    Label14 = NewLabel(master, "Label14", "ms");
    Label15 = NewLabel(master, "Label15", "* Valor múltiplo de 250");
    Button26 = NewButton(master, "Button26", "Gravar");
    Label12 = NewLabel(master, "Label12", "Timeout de leitura");
    // Sent as whole seconds in one byte, with no scaling: 45 goes out as 45.
    Edit8 = NewEdit(master, "Edit8", "45");
    Label16 = NewLabel(master, "Label16", "s");
    Button17 = NewButton(master, "Button17", "Gravar");
    Button23 = NewButton(master, "Button23", "Ler");
    Label34 = NewLabel(master, "Label34", "Delay p/ fonte de 24v");
    // Entered in ms but sent as a one-byte count. Button33Click shows the byte read times 100, so
    // 5 appears as 500, and the 2000 in the note matches a count of 20.
    ed24V = NewEdit(master, "ed24V", "0");
    Label36 = NewLabel(master, "Label36", "mS");
    Label35 = NewLabel(master, "Label35",
                       "* Este valor deve ser múltiplo de 100ms\n* Valor mínimo: 0 (12v)\n* Valor máximo: 2000");
    Button32 = NewButton(master, "Button32", "Gravar");
    Button33 = NewButton(master, "Button33", "Ler");

    auto* masterGrid = new QGridLayout(master);
    masterGrid->addWidget(Label8, 0, 0, Qt::AlignRight);
    masterGrid->addWidget(cbPROT, 0, 1, 1, 2);
    masterGrid->addWidget(Button13, 0, 3);
    masterGrid->addWidget(Button14, 0, 4);
    masterGrid->addWidget(cbENV, 1, 1, 1, 2);
    addSettingRow(masterGrid, 2, Label13, Edit7, Label14, Button26, nullptr);
    addNoteRow(masterGrid, 3, Label15);
    addSettingRow(masterGrid, 4, Label12, Edit8, Label16, Button17, Button23);
    addSettingRow(masterGrid, 5, Label34, ed24V, Label36, Button32, Button33);
    addNoteRow(masterGrid, 6, Label35);
    masterGrid->setColumnStretch(2, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(cbMTR);
    left->addWidget(commands);
    left->addWidget(settings);
    left->addWidget(master);
    // Absorbs the spare height, so the boxes stay together at the top when the window grows.
    left->addStretch();
    auto* page = new QHBoxLayout(tab);
    page->addLayout(left);
    // The stretch of 1 against the left column's 0 gives the log the extra width.
    page->addWidget(Memo1, 1);

    // Qt emits toggled on a change of state made by code as well as by the user, so a setChecked
    // that changes cbMTR also runs cbMTRClick.
    connect(cbMTR, &QCheckBox::toggled, this, [this] { RunGuarded([this] { cbMTRClick(); }); });
    // Only the first entry names std::pair; the list's element type is deduced from it, and the
    // braced entries must convert to that type. The loop copies the button pointers, so it has to
    // come after the buttons are created. A button added to this tab needs an entry here, or its
    // click reaches no handler.
    for (auto [button, handler] : {std::pair{Button1, &TForm1::Button1Click}, {Button2, &TForm1::Button2Click},
                                   {Button3, &TForm1::Button3Click}, {Button4, &TForm1::Button4Click},
                                   {Button5, &TForm1::Button5Click}, {Button6, &TForm1::Button6Click},
                                   {Button7, &TForm1::Button7Click}, {Button8, &TForm1::Button8Click},
                                   {Button9, &TForm1::Button9Click}, {Button10, &TForm1::Button10Click},
                                   {Button11, &TForm1::Button11Click}, {Button12, &TForm1::Button12Click},
                                   {Button13, &TForm1::Button13Click}, {Button14, &TForm1::Button14Click},
                                   {Button17, &TForm1::Button17Click}, {Button23, &TForm1::Button23Click},
                                   {Button26, &TForm1::Button26Click}, {Button32, &TForm1::Button32Click},
                                   {Button33, &TForm1::Button33Click}, {Button34, &TForm1::Button34Click}})
        Connect(button, handler);
}
