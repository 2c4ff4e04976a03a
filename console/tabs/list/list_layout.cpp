/*
 * Builds the list tab's widgets, arranges them and connects them to the ListTab handlers. The
 * constructor runs BuildLayout first, which fills the ListControls pointers through the small
 * builder functions, and then ConnectHandlers, which needs those pointers set. The left side holds
 * the note, the record group, the file and transfer buttons and the progress row; the grid stands
 * on the right at a fixed width, so extra window width goes to the left side.
 */
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "list_captions.h"
#include "list_grid.h"
#include "list_tab.h"
#include "widget_factory.h"
#include "window_services.h"

namespace {

// The note reminds the technician that the reader takes its list in slave mode.
constexpr const char* kNoteLines[] = {
    "OBS: A programação da lista de tags na memória interna deve ",
    "ser feita com o aparelho ligado no modo SLAVE. Esta lista será ",
    "levada em consideração pelo aparelho quando o mesmo estiver ",
    "trabalhando no modo MASTER.",
};
// The two columns take 93 + 229 = 322 of the grid's 377 pixels; the other 55 leave room for the
// frame and the vertical scroll bar.
constexpr int kGridWidth = 377;
constexpr int kTagColumnWidth = 93;
constexpr int kDescriptionColumnWidth = 229;
constexpr int kRowHeight = 18;
// The lowest limit Edit6 ever gets; the handler in NewRecordGroup raises it for longer texts.
constexpr int kDescriptionLength = 13;
const QColor kGaugeColour(0, 64, 128);

using console::Named;

// The note is sized to show its four lines whole, without wrapping or scrolling.
QPlainTextEdit* NewNote()
{
    auto* memo = Named(new QPlainTextEdit, "Memo3");
    QFont font(QStringLiteral("Arial"), 8);
    font.setItalic(true);
    memo->setFont(font);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setReadOnly(true);
    // With wrapping and both scroll bars off, text outside the widget could not be reached, so the
    // size worked out below has to cover every line.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QStringList lines;
    for (const char* line : kNoteLines)
        lines << QString::fromUtf8(line);
    memo->setPlainText(lines.join(QLatin1Char('\n')));

    // Measured with the same font the memo uses; a different one would give a wrong width and
    // height.
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // Space on both sides for the document margin and the frame, plus 4 spare pixels. With Qt's
    // usual document margin of 4 and no frame this is 8 + 0 + 4 = 12, used for both width and
    // height.
    const int margins = 2 * static_cast<int>(memo->document()->documentMargin()) + 2 * memo->frameWidth() + 4;
    memo->setMinimumWidth(widest + margins);
    memo->setFixedHeight(static_cast<int>(lines.size()) * metrics.lineSpacing() + margins);
    // The panel around the note is disabled; the note should still read as text.
    QPalette palette = memo->palette();
    // Copies the active text and background colours into the disabled group, which is the one
    // drawn while Panel4 is disabled.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::Base})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    memo->setPalette(palette);
    return memo;
}

QFrame* NewNotePanel(ListControls& form)
{
    form.Panel4 = Named(new QFrame, "Panel4");
    form.Panel4->setFrameShape(QFrame::NoFrame);
    form.Memo3 = NewNote();
    auto* layout = new QVBoxLayout(form.Panel4);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form.Memo3);
    // Disabling the panel disables the memo inside it too, so the note cannot take the focus or be
    // selected.
    form.Panel4->setEnabled(false);
    return form.Panel4;
}

QGroupBox* NewRecordGroup(ListControls& form)
{
    form.GroupBox1 = Named(new QGroupBox(QStringLiteral(" Registro ")), "GroupBox1");
    form.Label10 = console::NewLabel(nullptr, "Label10", "Número do TAG");
    form.Label11 = console::NewLabel(nullptr, "Label11", "Descrição (13 dig)");
    form.Edit5 = Named(new QLineEdit(QStringLiteral("000000")), "Edit5");
    form.Edit6 = Named(new QLineEdit, "Edit6");
    // At most 13 characters typed; a longer text put in by a grid click stays
    // whole, and the limit comes back as the technician shortens it.
    form.Edit6->setMaxLength(kDescriptionLength);
    // The limit follows the text but stays at 13 or more: a 20-character text gives 20, cutting it
    // to 15 gives 15, and at 10 it is 13 again. It is never below the present length, so this call
    // cuts nothing. It runs only after a change, so code that sets a longer text must raise the
    // limit beforehand.
    QObject::connect(form.Edit6, &QLineEdit::textChanged, form.Edit6, [edit = form.Edit6](const QString& text) {
        edit->setMaxLength(std::max(kDescriptionLength, static_cast<int>(text.size())));
    });
    form.Button15 = console::NewButton(nullptr, "Button15", "Ler");
    form.Button16 = console::NewButton(nullptr, "Button16", "Inserir");
    form.Button18 = console::NewButton(nullptr, "Button18", "Excluir");

    auto* layout = new QGridLayout(form.GroupBox1);
    layout->addWidget(form.Label10, 0, 0);
    layout->addWidget(form.Label11, 0, 1);
    layout->addWidget(form.Edit5, 1, 0);
    layout->addWidget(form.Edit6, 1, 1);
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(form.Button15);
    buttons->addWidget(form.Button16);
    buttons->addWidget(form.Button18);
    layout->addLayout(buttons, 2, 0, 1, 2);
    return form.GroupBox1;
}

QProgressBar* NewGauge()
{
    auto* gauge = Named(new QProgressBar, "ggAND");
    gauge->setOrientation(Qt::Horizontal);
    // The value is a percentage, from 0 to 100.
    gauge->setRange(0, 100);
    gauge->setValue(0);
    QPalette palette = gauge->palette();
    palette.setColor(QPalette::Highlight, kGaugeColour);
    gauge->setPalette(palette);
    return gauge;
}

// Cells are typed into in place; a click copies the row into the edits.
QTableWidget* NewGrid()
{
    // The rows start without items, which CellText reads as empty text.
    auto* grid = Named(new QTableWidget(list_tab::kGridRows, 2), "sgCAD");
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // A style's own minimum may be higher than 18 pixels, so the minimum is lowered before the
    // default height is set.
    grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setColumnWidth(list_tab::kTagColumn, kTagColumnWidth);
    grid->setColumnWidth(list_tab::kDescriptionColumn, kDescriptionColumnWidth);
    grid->setFixedWidth(kGridWidth);
    grid->setShowGrid(true);
    grid->setWordWrap(false);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // A first click on a cell only selects it; a double click, a click on a selected cell, the
    // edit key or typing opens the editor.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    return grid;
}

} // namespace

void ListTab::BuildLayout(QWidget* sheet)
{
    // The widgets below are created without a parent. They get `sheet` as their parent when this
    // layout is added to the tab's layout, and the sheet then deletes them.
    auto* left = new QVBoxLayout;
    left->addWidget(NewNotePanel(c_));
    left->addWidget(NewRecordGroup(c_));
    c_.Button19 = console::NewButton(nullptr, "Button19", "Abrir arquivo");
    c_.Button20 = console::NewButton(nullptr, "Button20", "Salvar arquivo");
    c_.Button21 = console::NewButton(nullptr, "Button21", "Descarregar lista do aparelho");
    c_.Button22 = console::NewButton(nullptr, "Button22", "Carregar lista no aparelho");
    for (QPushButton* button : {c_.Button19, c_.Button20, c_.Button21, c_.Button22})
        left->addWidget(button);
    left->addStretch(1);
    c_.ggAND = NewGauge();
    c_.btCAN = console::NewButton(nullptr, "btCAN", kCancelCaption);
    // Starts disabled, since no transfer is running yet.
    c_.btCAN->setEnabled(false);
    auto* gaugeRow = new QHBoxLayout;
    gaugeRow->addWidget(c_.ggAND, 1);
    gaugeRow->addWidget(c_.btCAN);
    left->addLayout(gaugeRow);
    c_.Button25 = console::NewButton(nullptr, "Button25", "Button25");
    // Hidden but still created, because ConnectHandlers connects it along with the others.
    c_.Button25->hide();
    left->addWidget(c_.Button25);

    c_.sgCAD = NewGrid();
    auto* tab = new QHBoxLayout(sheet);
    tab->addLayout(left, 1);
    tab->addWidget(c_.sgCAD);

}

void ListTab::ConnectHandlers()
{
    using console::WindowServices;
    // The signal's row and column are not used; sgCADClick asks the grid for its current row
    // instead.
    QObject::connect(c_.sgCAD, &QTableWidget::cellClicked, c_.sgCAD,
                     [this] { WindowServices::RunGuarded([this] { sgCADClick(); }); });
    using L = ListTab;
    // Each button stands beside its handler, so a new button needs a pair here. The first pair is
    // written as std::pair to fix the type for the bare braces after it.
    for (auto [button, handler] :
         {std::pair{c_.Button15, &L::Button15Click}, {c_.Button16, &L::Button16Click},
          {c_.Button18, &L::Button18Click},          {c_.Button19, &L::Button19Click},
          {c_.Button20, &L::Button20Click},          {c_.Button21, &L::Button21Click},
          {c_.Button22, &L::Button22Click},          {c_.Button25, &L::Button25Click}})
        WindowServices::Connect(button, [this, handler] { (this->*handler)(); });
    WindowServices::Connect(c_.btCAN, [this] { CancelTransfer(); });
    // The shortcut belongs to the top-level window, so the button must already be placed in the
    // sheet: without a parent, window() would return the button itself.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), c_.btCAN->window());
    escape->setContext(Qt::WindowShortcut);
    // Esc does not depend on the button being enabled, so CancelTransfer can also be called while
    // no transfer is running. With btCAN as the context object, the connection ends when the
    // button is destroyed.
    QObject::connect(escape, &QShortcut::activated, c_.btCAN, [this] { CancelTransfer(); });
}

ListTab::ListTab(QWidget* sheet, ListControls& controls, console::WindowServices& window)
    : c_(controls), window_(window)
{
    BuildLayout(sheet);
    ConnectHandlers();
}

std::vector<QWidget*> ListTab::PortControls() const
{
    // The buttons that work with the reader. The file buttons and "Cancelar" are left out, so a
    // caller that disables this set still leaves a way to stop a transfer.
    return {c_.Button15, c_.Button21, c_.Button22};
}
