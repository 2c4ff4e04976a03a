/*
 * Builds the widgets of the slave tab, lays them out and routes their signals to the SlaveTab
 * handlers. Small helpers put each reader setting on a grid row with the same five columns and
 * work out how wide the log must be. BuildLayout stores the controls in the SlaveControls behind
 * `c_`; ConnectHandlers and PortControls read those pointers, so it has to run before either.
 * After that a click goes through WindowServices to a member function, which takes its input from
 * the same controls.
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
#include <QScrollBar>

#include <algorithm>

#include "slave_captions.h"
#include "slave_tab.h"
#include "widget_factory.h"
#include "window_services.h"

using namespace console;

namespace {
constexpr int kValueWidth = 60; // a setting's value: six digits at most
// One reader setting per row: caption, value, unit or note, then its
// write and read buttons.
void addSettingRow(QGridLayout* grid, int row, QLabel* caption, QWidget* value, QWidget* unit, QPushButton* write,
                   QPushButton* read)
{
    grid->addWidget(caption, row, 0, Qt::AlignRight);
    grid->addWidget(value, row, 1);
    // A null widget leaves its cell empty while the later ones keep their column numbers, so the
    // buttons stay aligned from row to row. The serial number row has no unit, and the relay time
    // row has no read button.
    if (unit)
        grid->addWidget(unit, row, 2);
    if (write)
        grid->addWidget(write, row, 3);
    if (read)
        grid->addWidget(read, row, 4);
}

// Wide enough for the longest result lines (a tag read with the widest
// decimal) on one line each.
int LongestLineWidth(const QPlainTextEdit* memo)
{
    // Measured with the font the memo has at this moment; a font set on it later would need a new
    // measurement.
    const QFontMetrics metrics(memo->font());
    int widest = 0;
    for (const char* line : {"Hexa: 0000ABCDEF - Decimal: -2147483647", "Erro na gravação do tempo de relé!!",
                             "Erro de comunicação!! byERR = 00"})
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(line)));
    // Document margin and frame count on both sides. The scroll bar is counted even while hidden,
    // so that its appearing does not wrap a line. With a margin of 4, a frame of 1 and a bar of 16
    // this gives 8 + 2 + 16 + 4 = 30 pixels.
    const int margins = 2 * static_cast<int>(memo->document()->documentMargin()) + 2 * memo->frameWidth() +
                        memo->verticalScrollBar()->sizeHint().width() + 4;
    return widest + margins;
}

// A note under a setting, in the columns to the right of its caption.
void addNoteRow(QGridLayout* grid, int row, QLabel* note)
{
    // One row high and four columns wide, up to the read button's column, so that a long note does
    // not have to fit in the narrow value column.
    grid->addWidget(note, row, 1, 1, 4);
}
} // namespace

// Runs once per sheet, since a QWidget takes only one layout. The widgets are children of the
// sheet or of its group boxes, and Qt deletes them with it; `c_` only points to them.
void SlaveTab::BuildLayout(QWidget* tab)
{
    c_.cbMTR = NewCheckBox(tab, "cbMTR", "Comunicação no Modo MASTER");
    QFont bold = c_.cbMTR->font();
    bold.setBold(true);
    bold.setPointSize(10);
    c_.cbMTR->setFont(bold);

    // The string given to the QPlainTextEdit constructor is its initial text, not its object name,
    // which is why the name is passed once more to Named.
    c_.Memo1 = KeepLastLines(Named(new QPlainTextEdit(QStringLiteral("Memo1"), tab), "Memo1"));
    c_.Memo1->setMinimumWidth(LongestLineWidth(c_.Memo1));

    auto* commands = new QGroupBox(tab);
    c_.Button2 = NewButton(commands, "Button2", "Beep");
    c_.Button1 = NewButton(commands, "Button1", "Leitura Tag Ativo");
    c_.cbE1 = NewCheckBox(commands, "cbE1", "Verificar E1");
    c_.Button3 = NewButton(commands, "Button3", "Aciona Relé");
    c_.Button4 = NewButton(commands, "Button4", "Desaciona Relé");
    c_.Button6 = NewButton(commands, "Button6", "Nível Lógico das Portas");
    c_.Button5 = NewButton(commands, "Button5", "Pulsar Relé");
    c_.Edit1 = NewEdit(commands, "Edit1", "200", 60);
    c_.Label1 = NewLabel(commands, "Label1", "mS");
    // The same constant is the start caption of the polling loop, so the button reads alike before
    // the first start and after a stop.
    c_.Button34 = NewButton(commands, "Button34", kStartSlaveCaption);

    // Three columns, so that Memo1 keeps the width of its longest lines.
    auto* commandGrid = new QGridLayout(commands);
    // The grid position is independent of the order of creation above, which is what Qt's default
    // Tab order follows: Button1 comes before Button3 there although it sits a row lower.
    commandGrid->addWidget(c_.Button2, 0, 0);
    commandGrid->addWidget(c_.Button3, 0, 1);
    commandGrid->addWidget(c_.Button4, 0, 2);
    commandGrid->addWidget(c_.Button1, 1, 0);
    commandGrid->addWidget(c_.cbE1, 1, 1);
    commandGrid->addWidget(c_.Button6, 1, 2);
    commandGrid->addWidget(c_.Button5, 2, 0);
    // The edit and its unit share one grid cell; the stretch takes the spare width, so "mS" stays
    // next to the number.
    auto* pulse = new QHBoxLayout;
    pulse->addWidget(c_.Edit1);
    pulse->addWidget(c_.Label1);
    pulse->addStretch();
    commandGrid->addLayout(pulse, 2, 1);
    commandGrid->addWidget(c_.Button34, 2, 2);

    auto* settings = new QGroupBox(tab);
    c_.Label4 = NewLabel(settings, "Label4", "N. Série    52");
    c_.Edit3 = NewEdit(settings, "Edit3", "123456", kValueWidth);
    c_.Button8 = NewButton(settings, "Button8", "Grava N. Série");
    c_.Button8->setEnabled(false); // nothing in the window enables it
    c_.Button9 = NewButton(settings, "Button9", "Lê N. Série");
    c_.Label5 = NewLabel(settings, "Label5", "Cabeça    $");
    // Hexadecimal without a prefix, the "$" being part of the caption: "80" stands for 128.
    c_.Edit2 = NewEdit(settings, "Edit2", "80", kValueWidth);
    c_.Label2 = NewLabel(settings, "Label2", "(hexa)");
    c_.Button7 = NewButton(settings, "Button7", "Grava Cabeça");
    c_.Button10 = NewButton(settings, "Button10", "Lê Cabeça");
    c_.Label7 = NewLabel(settings, "Label7", "Facility Code    $");
    c_.Edit4 = NewEdit(settings, "Edit4", "00", kValueWidth);
    c_.Label6 = NewLabel(settings, "Label6", "($00 ou $FF p/ ignorar)");
    c_.Button11 = NewButton(settings, "Button11", "Grava F. Code");
    c_.Button12 = NewButton(settings, "Button12", "Lê F. Code");

    auto* settingGrid = new QGridLayout(settings);
    addSettingRow(settingGrid, 0, c_.Label4, c_.Edit3, nullptr, c_.Button8, c_.Button9);
    addSettingRow(settingGrid, 1, c_.Label5, c_.Edit2, c_.Label2, c_.Button7, c_.Button10);
    addSettingRow(settingGrid, 2, c_.Label7, c_.Edit4, nullptr, c_.Button11, c_.Button12);
    addNoteRow(settingGrid, 3, c_.Label6);
    // Spare width goes to the unit column, which keeps the values beside their captions and moves
    // the buttons to the right edge.
    settingGrid->setColumnStretch(2, 1);

    auto* master = new QGroupBox(tab);
    c_.Label8 = NewLabel(master, "Label8", "Tipo de Protocolo serial MASTER");
    // Wrapping keeps this long caption from widening the whole caption column. The label then
    // needs its own right alignment, because the grid's alignment places the label and not the
    // lines inside it.
    c_.Label8->setWordWrap(true);
    c_.Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The position in this list is the protocol number: Button13Click passes the index to
    // ProtocolByte and ShowProtocol selects by it. Reordering the entries would change what gets
    // written; new ones belong at the end.
    c_.cbPROT = NewChoice(master, "cbPROT", {"Padrão", "VR52LQ", "VR52LQ com confirmação"});
    c_.cbENV = NewCheckBox(master, "cbENV", "Enviar o tempo todo");
    c_.Button13 = NewButton(master, "Button13", "Gravar");
    c_.Button14 = NewButton(master, "Button14", "Ler");
    c_.Label13 = NewLabel(master, "Label13", "Tempo de acionamento do relé (master)");
    c_.Label13->setWordWrap(true);
    c_.Label13->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c_.Edit7 = NewEdit(master, "Edit7", "250", kValueWidth);
    c_.Label14 = NewLabel(master, "Label14", "ms");
    c_.Label15 = NewLabel(master, "Label15", "* Valor múltiplo de 250");
    c_.Button26 = NewButton(master, "Button26", "Gravar");
    c_.Label12 = NewLabel(master, "Label12", "Timeout de leitura");
    c_.Edit8 = NewEdit(master, "Edit8", "45", kValueWidth);
    c_.Label16 = NewLabel(master, "Label16", "s");
    c_.Button17 = NewButton(master, "Button17", "Gravar");
    c_.Button23 = NewButton(master, "Button23", "Ler");
    c_.Label34 = NewLabel(master, "Label34", "Delay p/ fonte de 24v");
    c_.ed24V = NewEdit(master, "ed24V", "0", kValueWidth);
    c_.Label36 = NewLabel(master, "Label36", "mS");
    c_.Label35 = NewLabel(master, "Label35",
                       "* Este valor deve ser múltiplo de 100ms\n* Valor mínimo: 0 (12v)\n* Valor máximo: 2000");
    c_.Button32 = NewButton(master, "Button32", "Gravar");
    c_.Button33 = NewButton(master, "Button33", "Ler");

    auto* masterGrid = new QGridLayout(master);
    masterGrid->addWidget(c_.Label8, 0, 0, Qt::AlignRight);
    masterGrid->addWidget(c_.cbPROT, 0, 1, 1, 4);
    masterGrid->addWidget(c_.cbENV, 1, 0, 1, 2, Qt::AlignRight);
    masterGrid->addWidget(c_.Button13, 1, 3);
    masterGrid->addWidget(c_.Button14, 1, 4);
    addSettingRow(masterGrid, 2, c_.Label13, c_.Edit7, c_.Label14, c_.Button26, nullptr);
    addNoteRow(masterGrid, 3, c_.Label15);
    addSettingRow(masterGrid, 4, c_.Label12, c_.Edit8, c_.Label16, c_.Button17, c_.Button23);
    addSettingRow(masterGrid, 5, c_.Label34, c_.ed24V, c_.Label36, c_.Button32, c_.Button33);
    addNoteRow(masterGrid, 6, c_.Label35);
    masterGrid->setColumnStretch(2, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(c_.cbMTR);
    left->addWidget(commands);
    left->addWidget(settings);
    left->addWidget(master);
    left->addStretch();
    auto* page = new QHBoxLayout(tab);
    page->addLayout(left);
    // Only the log has a stretch factor, so it takes the width gained when the window grows.
    page->addWidget(c_.Memo1, 1);
}

void SlaveTab::ConnectHandlers()
{
    // `toggled` also fires when code changes the check mark, so MasterLink follows the box in both
    // cases; `clicked` would report the user's clicks only.
    QObject::connect(c_.cbMTR, &QCheckBox::toggled, c_.cbMTR,
                     [this] { WindowServices::RunGuarded([this] { cbMTRClick(); }); });
    using S = SlaveTab;
    // The first entry spells out std::pair to fix the element type; the braced entries after it
    // convert to that type. A button missing from this list does nothing when clicked.
    for (auto [button, handler] :
         {std::pair{c_.Button1, &S::Button1Click}, {c_.Button2, &S::Button2Click}, {c_.Button3, &S::Button3Click},
          {c_.Button4, &S::Button4Click},          {c_.Button5, &S::Button5Click}, {c_.Button6, &S::Button6Click},
          {c_.Button7, &S::Button7Click},          {c_.Button8, &S::Button8Click}, {c_.Button9, &S::Button9Click},
          {c_.Button10, &S::Button10Click},        {c_.Button11, &S::Button11Click},
          {c_.Button12, &S::Button12Click},        {c_.Button13, &S::Button13Click},
          {c_.Button14, &S::Button14Click},        {c_.Button17, &S::Button17Click},
          {c_.Button23, &S::Button23Click},        {c_.Button26, &S::Button26Click},
          {c_.Button32, &S::Button32Click},        {c_.Button33, &S::Button33Click},
          {c_.Button34, &S::Button34Click}})
        WindowServices::Connect(button, [this, handler] { (this->*handler)(); });
}

// The same twenty buttons that ConnectHandlers connects, so a new command button goes into both
// lists. Called before BuildLayout, this would return the pointers as they stood before the
// controls existed.
std::vector<QWidget*> SlaveTab::PortControls() const
{
    return {c_.Button1,  c_.Button2,  c_.Button3,  c_.Button4,  c_.Button5,  c_.Button6,  c_.Button7,
            c_.Button8,  c_.Button9,  c_.Button10, c_.Button11, c_.Button12, c_.Button13, c_.Button14,
            c_.Button17, c_.Button23, c_.Button26, c_.Button32, c_.Button33, c_.Button34};
}
