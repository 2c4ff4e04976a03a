#pragma once

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The "Número de Série" tab (TabSheet6): week, year and running number
// written into an active tag's factory ID. Handlers and layout:
// serial_number_tab.cpp.
struct SerialNumberControls {
    QLabel* Label32 = nullptr;       // "Semana"
    QLineEdit* Edit11 = nullptr;     // week, "00"
    QLabel* Label33 = nullptr;       // "Número"
    QLineEdit* Edit12 = nullptr;     // running number, "001"
    QPushButton* Button31 = nullptr; // "Gravar"
    QPushButton* Button36 = nullptr; // "+1"
    QPushButton* Button35 = nullptr; // "Apaga"
    QPlainTextEdit* Memo5 = nullptr; // the tab's log
};
