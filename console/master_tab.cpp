/*
 * Builds the capture page on TabSheet2: the Memo2 text above, and beneath it Panel1 with the
 * protocol choices, the answer choices, spA and btCAP. Widgets are made first, then laid out, and
 * the signals are connected last, so the default checks set here run no handler. From then on a
 * change of protocol goes through rbPROT1Click, which enables or disables the answers.
 */
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "loop_captions.h"
#include "tform1.h"
#include "tshape.h"
#include "widget_factory.h"

using namespace console;

namespace {
QFrame* newPanel(QWidget* parent, const char* name, QFrame::Shape shape)
{
    auto* panel = Named(new QFrame(parent), name);
    panel->setFrameShape(shape);
    return panel;
}
} // namespace

void TForm1::BuildMasterTab()
{
    QWidget* tab = TabSheet2;
    Memo2 = Named(new QPlainTextEdit(tab), "Memo2");
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(12);
    Memo2->setFont(fixed);

    Panel1 = newPanel(tab, "Panel1", QFrame::StyledPanel);
    // Panel3 holds just the choices: btCAPClick disables it during a capture, and Panel2 goes with
    // it as its child, while btCAP on Panel1 stays usable to stop the loop.
    Panel3 = newPanel(Panel1, "Panel3", QFrame::NoFrame);
    rbPROT1 = NewRadioButton(Panel3, "rbPROT1", "Protocolo Padrão");
    rbPROT2 = NewRadioButton(Panel3, "rbPROT2", "Protocolo VR52LQ");
    rbPROT3 = NewRadioButton(Panel3, "rbPROT3", "Protocolo VR52LQ com confirmação");
    rbPROT1->setChecked(true);
    // Radio buttons exclude one another among siblings, so the answers need a parent of their own;
    // directly in Panel3, checking rbCONF2 would uncheck rbPROT1.
    Panel2 = newPanel(Panel3, "Panel2", QFrame::NoFrame);
    rbCONF1 = NewRadioButton(Panel2, "rbCONF1", "Confirmação simples");
    rbCONF2 = NewRadioButton(Panel2, "rbCONF2", "Acionamento do relé");
    rbCONF3 = NewRadioButton(Panel2, "rbCONF3", "Acionamento do beep");
    rbCONF2->setChecked(true);
    spA = Named(new TShape(Qt::green, Panel1), "spA");
    spA->setVisible(false);
    btCAP = NewButton(Panel1, "btCAP", kStartCaptureCaption);
    btCAP->setMinimumWidth(140);

    auto* protocols = new QVBoxLayout;
    for (QRadioButton* button : {rbPROT1, rbPROT2, rbPROT3})
        protocols->addWidget(button);
    auto* answers = new QVBoxLayout(Panel2);
    answers->setContentsMargins(24, 0, 0, 0);
    for (QRadioButton* button : {rbCONF1, rbCONF2, rbCONF3})
        answers->addWidget(button);
    auto* choices = new QHBoxLayout(Panel3);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->addLayout(protocols);
    choices->addWidget(Panel2);

    auto* bottom = new QHBoxLayout(Panel1);
    bottom->addWidget(Panel3);
    bottom->addStretch();
    bottom->addWidget(spA);
    bottom->addSpacing(8);
    bottom->addWidget(btCAP);

    auto* page = new QVBoxLayout(tab);
    page->addWidget(Memo2, 1);
    page->addWidget(Panel1);

    Connect(btCAP, &TForm1::btCAPClick);
    // A switch from rbPROT1 to rbPROT3 emits toggled twice, once with false and once with true;
    // the test lets one through, so the handler runs once.
    for (QRadioButton* button : {rbPROT1, rbPROT2, rbPROT3})
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                RunGuarded([this] { rbPROT1Click(); });
        });
}

void TForm1::rbPROT1Click()
{
    // Only the confirming protocol is answered, so only it offers a choice.
    const bool answered = rbPROT3->isChecked();
    for (QRadioButton* button : {rbCONF1, rbCONF2, rbCONF3})
        button->setEnabled(answered);
}
