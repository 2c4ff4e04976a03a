#pragma once

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "Configurações" tab (TabSheet3): the port and head every action uses.
// Handlers and layout: config_tab.cpp.
struct ConfigControls {
    QLabel* Label3 = nullptr;        // "Porta Serial"
    QComboBox* cbSER = nullptr;      // "COM 1" .. "COM 8" -> cbSERChange
    // The device the chosen COM number opens (not on Windows, where COMn is
    // the port itself): port_device_chooser.cpp.
    QLabel* lbDEV = nullptr;         // "Dispositivo"
    QComboBox* cbDEV = nullptr;      // serial devices present, or a typed path -> cbDEVChange
    QPushButton* btATU = nullptr;    // "Atualizar" -> btATUClick
    QLabel* lbORIG = nullptr;        // where the device comes from: "salvo", "padrão", "definido por VR52LQ_COM1"
    QLabel* Label9 = nullptr;        // "Cabeça"
    QComboBox* cbCAB = nullptr;      // "Genérica", "$80" .. "$83" -> cbCABChange
    QLabel* Label17 = nullptr;       // "Versão (xx.xx)"
    QLineEdit* Edit9 = nullptr;      // "Edit9"
    QPushButton* Button24 = nullptr; // "Grava": no handler
    QPushButton* Button27 = nullptr; // "Lê": no handler
    // Opens the production station's window (the form's: station/).
    QPushButton* btEstacao = nullptr; // "Estação de produção..."
};
