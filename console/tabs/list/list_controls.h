#pragma once

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

// The "Lista de Tags" tab (TabSheet4): the reader's tag list, edited in a
// grid, kept in files and moved to and from the reader. Handlers:
// list_grid.cpp (grid and record), list_file_buttons.cpp (files),
// list_transfers.cpp (reader); layout in list_layout.cpp.
struct ListControls {
    QFrame* Panel4 = nullptr;        // disabled panel around the note
    QPlainTextEdit* Memo3 = nullptr; // "OBS: A programação da lista ..."
    QGroupBox* GroupBox1 = nullptr;  // " Registro "
    QLabel* Label10 = nullptr;       // "Número do TAG"
    QLabel* Label11 = nullptr;       // "Descrição (13 dig)"
    QLineEdit* Edit5 = nullptr;      // tag number, "000000"
    QLineEdit* Edit6 = nullptr;      // description
    QPushButton* Button15 = nullptr; // "Ler" -> list_transfers.cpp
    QPushButton* Button16 = nullptr; // "Inserir" -> list_grid.cpp
    QPushButton* Button18 = nullptr; // "Excluir" -> list_grid.cpp
    QPushButton* Button19 = nullptr; // "Abrir arquivo" -> list_file_buttons.cpp
    QPushButton* Button20 = nullptr; // "Salvar arquivo" -> list_file_buttons.cpp
    QPushButton* Button21 = nullptr; // "Descarregar lista do aparelho" -> list_transfers.cpp
    QPushButton* Button22 = nullptr; // "Carregar lista no aparelho" -> list_transfers.cpp
    QProgressBar* ggAND = nullptr;   // transfer progress
    QPushButton* btCAN = nullptr;    // "Cancelar", and Esc: stops a transfer at its next block -> list_transfers.cpp
    QPushButton* Button25 = nullptr; // "Button25", hidden: writes TESTE.TXT -> list_file_buttons.cpp
    QTableWidget* sgCAD = nullptr;   // 600 records, tag and description -> sgCADClick, list_grid.cpp
};
