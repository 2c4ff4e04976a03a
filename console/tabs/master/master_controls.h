#pragma once

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class TShape;
class CaptureSummaryPanel;

// The "Modo Master" tab (TabSheet2): the reader talks by itself and the
// capture shows what it sends. Handlers: master_capture.cpp; layout and
// rbPROT1Click in master_layout.cpp; the summary beneath the log in
// capture_summary_panel.cpp.
struct MasterControls {
    QPlainTextEdit* Memo2 = nullptr; // captured frames
    QSplitter* Splitter1 = nullptr;  // Memo2 above, pnRESUMO below; the technician moves the line
    CaptureSummaryPanel* pnRESUMO = nullptr; // tags seen, reads, rates, the last minute's chart
    QFrame* Panel1 = nullptr;        // bottom panel
    QFrame* Panel3 = nullptr;        // protocol choice, disabled while capturing
    QFrame* Panel2 = nullptr;        // answer choice
    QRadioButton* rbPROT1 = nullptr; // "Protocolo Padrão" -> rbPROT1Click (all three)
    QRadioButton* rbPROT2 = nullptr; // "Protocolo VR52LQ"
    QRadioButton* rbPROT3 = nullptr; // "Protocolo VR52LQ com confirmação"
    QRadioButton* rbCONF1 = nullptr; // "Confirmação simples"
    QRadioButton* rbCONF2 = nullptr; // "Acionamento do relé"
    QRadioButton* rbCONF3 = nullptr; // "Acionamento do beep"
    QPushButton* btCAP = nullptr;    // "Iniciar Captura" / "Finalizar Captura" -> btCAPClick (Timer1)
};
