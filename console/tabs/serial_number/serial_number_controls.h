#pragma once

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The "Número de Série" tab (TabSheet6): week, year and running number
// written into an active tag's factory ID. Handlers and layout:
// serial_number_tab.cpp; the production record around "Gravar", btPROX and
// btREG: serial_number_record.cpp, the list: record_list_dialog.cpp;
// btCONF reads a lost outcome's tag back: serial_number_tab.cpp.
struct SerialNumberControls {
    QLabel* Label32 = nullptr;       // "Semana"
    QLineEdit* Edit11 = nullptr;     // week, this week at first ("01" to "53")
    QLabel* Label33 = nullptr;       // "Número"
    QLineEdit* Edit12 = nullptr;     // running number, "001"
    QPushButton* Button31 = nullptr; // "Gravar"
    QPushButton* Button36 = nullptr; // "+1"
    QPushButton* btPROX = nullptr;   // "Próximo livre": the next number free in the record
    QPushButton* Button35 = nullptr; // "Apaga"
    QPushButton* btREG = nullptr;    // "Registro": the production record's list
    QPushButton* btCONF = nullptr;   // "Conferir no tag": enabled while the last write's outcome is unknown
    QLabel* lbREG = nullptr;         // empty, or why this build keeps no record
    QPlainTextEdit* Memo5 = nullptr; // the tab's log
};
