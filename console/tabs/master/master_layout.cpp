#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "capture_summary_panel.h"
#include "fixed_pitch_font.h"
#include "master_captions.h"
#include "master_tab.h"
#include "tshape.h"
#include "widget_factory.h"
#include "window_services.h"

using namespace console;

namespace {
QFrame* newPanel(QWidget* parent, const char* name, QFrame::Shape shape)
{
    auto* panel = Named(new QFrame(parent), name);
    panel->setFrameShape(shape);
    return panel;
}
} // namespace

void MasterTab::BuildLayout(QWidget* tab, console::WindowServices& window)
{
    c_.Memo2 = Named(new QPlainTextEdit(tab), "Memo2");
    c_.Memo2->setFont(FixedPitchFont(12));
    // A capture left running for a shift at line rate would otherwise hold
    // every frame since its start (about 300,000 an hour). The log keeps its
    // last 100,000 lines, several to a block (capture_log.h): about twenty
    // minutes of a reader sending back to back. The line monitor (F12) can
    // save what was on the line.

    c_.Panel1 = newPanel(tab, "Panel1", QFrame::StyledPanel);
    c_.Panel3 = newPanel(c_.Panel1, "Panel3", QFrame::NoFrame);
    c_.rbPROT1 = NewRadioButton(c_.Panel3, "rbPROT1", "Protocolo Padrão");
    c_.rbPROT2 = NewRadioButton(c_.Panel3, "rbPROT2", "Protocolo VR52LQ");
    c_.rbPROT3 = NewRadioButton(c_.Panel3, "rbPROT3", "Protocolo VR52LQ com confirmação");
    c_.rbPROT1->setChecked(true);
    c_.Panel2 = newPanel(c_.Panel3, "Panel2", QFrame::NoFrame);
    c_.rbCONF1 = NewRadioButton(c_.Panel2, "rbCONF1", "Confirmação simples");
    c_.rbCONF2 = NewRadioButton(c_.Panel2, "rbCONF2", "Acionamento do relé");
    c_.rbCONF3 = NewRadioButton(c_.Panel2, "rbCONF3", "Acionamento do beep");
    c_.rbCONF2->setChecked(true);
    c_.btCAP = NewButton(c_.Panel1, "btCAP", kStartCaptureCaption);
    c_.btCAP->setMinimumWidth(140);

    auto* protocols = new QVBoxLayout;
    for (QRadioButton* button : {c_.rbPROT1, c_.rbPROT2, c_.rbPROT3})
        protocols->addWidget(button);
    auto* answers = new QVBoxLayout(c_.Panel2);
    answers->setContentsMargins(24, 0, 0, 0);
    for (QRadioButton* button : {c_.rbCONF1, c_.rbCONF2, c_.rbCONF3})
        answers->addWidget(button);
    auto* choices = new QHBoxLayout(c_.Panel3);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->addLayout(protocols);
    choices->addWidget(c_.Panel2);

    auto* bottom = new QHBoxLayout(c_.Panel1);
    bottom->addWidget(c_.Panel3);
    bottom->addStretch();
    bottom->addWidget(c_.btCAP);

    // The log keeps its place and its width; the summary takes the room
    // beneath it, and dragged down to nothing gives it back.
    c_.Splitter1 = Named(new QSplitter(Qt::Vertical, tab), "Splitter1");
    c_.pnRESUMO = new CaptureSummaryPanel(c_.Splitter1, c_.Memo2, window);
    c_.Splitter1->addWidget(c_.Memo2);
    c_.Splitter1->addWidget(c_.pnRESUMO);
    c_.Splitter1->setCollapsible(0, false);
    c_.Splitter1->setStretchFactor(0, 1);
    c_.Splitter1->setStretchFactor(1, 1);

    auto* page = new QVBoxLayout(tab);
    page->addWidget(c_.Splitter1, 1);
    page->addWidget(c_.Panel1);

    console::WindowServices::Connect(c_.btCAP, [this] { btCAPClick(); });
    for (QRadioButton* button : {c_.rbPROT1, c_.rbPROT2, c_.rbPROT3})
        QObject::connect(button, &QRadioButton::toggled, button, [this](bool checked) {
            if (checked)
                console::WindowServices::RunGuarded([this] { rbPROT1Click(); });
        });
}

void MasterTab::rbPROT1Click()
{
    // Only the confirming protocol is answered, so only it offers a choice.
    const bool answered = c_.rbPROT3->isChecked();
    for (QRadioButton* button : {c_.rbCONF1, c_.rbCONF2, c_.rbCONF3})
        button->setEnabled(answered);
}

std::vector<QWidget*> MasterTab::PortControls() const
{
    return {c_.btCAP};
}
