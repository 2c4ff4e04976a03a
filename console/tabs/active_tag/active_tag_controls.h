#pragma once

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TRadioGroup;

// The "Tag Ativo" tab (TabSheet5): one packet to an active tag, a sequence of
// them, and the page-write test. Handlers: active_tag_packet.cpp ("Enviar",
// the sequence), page_write_loop.cpp (the test); layout in
// active_tag_layout.cpp.
struct ActiveTagControls {
    TRadioGroup* rgANT = nullptr;    // " Antena ": "Antena 1" .. "Antena 4"
    TRadioGroup* rgTMP = nullptr;    // " Tempo de resposta ": "Tempo 1" .. "Tempo 4"
    QGroupBox* GroupBox2 = nullptr;  // " Instrução "
    QRadioButton* rbINS0 = nullptr;  // "Lê memória toda"
    QRadioButton* rbINS1 = nullptr;  // "Grava ID de fábrica"
    QRadioButton* rbINS2 = nullptr;  // "Lê ID de fábrica"
    QRadioButton* rbINS3 = nullptr;  // "Grava Página"
    QRadioButton* rbINS4 = nullptr;  // "Lê Página"
    QRadioButton* rbINS5 = nullptr;  // "Grava ID do usuário"
    QRadioButton* rbINS6 = nullptr;  // "Lê ID dp usuário"
    QRadioButton* rbINS7 = nullptr;  // "Apaga memória toda"
    QLabel* Label22 = nullptr;       // "Número de bits"
    QLineEdit* Edit10 = nullptr;     // bit count, "12"
    QLabel* Label18 = nullptr;       // "Página"
    QLineEdit* edC1 = nullptr;       // page, "00"
    QLabel* Label19 = nullptr;       // "Compl 1"
    QLineEdit* edC2 = nullptr;
    QLabel* Label20 = nullptr;       // "Compl 2"
    QLineEdit* edC3 = nullptr;
    QLabel* Label21 = nullptr;       // "Compl 3"
    QLineEdit* edC4 = nullptr;
    QLabel* Label23 = nullptr;       // "Compl 4"
    QLineEdit* edC5 = nullptr;
    QLabel* Label24 = nullptr;       // "Compl 5"
    QLineEdit* edC6 = nullptr;
    QLabel* Label25 = nullptr;       // "Compl 6"
    QLineEdit* edC7 = nullptr;
    QLabel* Label26 = nullptr;       // "Compl 7"
    QLineEdit* edC8 = nullptr;
    QLabel* Label31 = nullptr;       // "Compl 8"
    QLineEdit* edC9 = nullptr;
    QPushButton* Button28 = nullptr; // "Enviar" -> active_tag_packet.cpp
    QPushButton* Button29 = nullptr; // "Iniciar Teste" / "Finalizar Teste" -> page_write_loop.cpp (Timer2)
    QPushButton* Button30 = nullptr; // "Iniciar" / "Parar" -> active_tag_packet.cpp (Timer3)
    QLabel* Label27 = nullptr;       // test counters: writes ok,
    QLabel* Label28 = nullptr;       // write errors,
    QLabel* Label29 = nullptr;       // communication errors
    QPlainTextEdit* Memo4 = nullptr; // the tab's log
};
