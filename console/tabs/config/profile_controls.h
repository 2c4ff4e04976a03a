#pragma once

class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;

// The "Perfil do leitor" group of the "Configurações" tab, below the port
// and head: the reader's whole configuration to a file, onto another reader,
// and compared with it. Found by these names (QObject::findChild).
// Layout and handlers: profile_group.cpp; the result: profile_result_dialog.cpp.
struct ProfileControls {
    QGroupBox* gbPERF = nullptr;    // "Perfil do leitor"
    QPushButton* btPSAL = nullptr;  // "Salvar perfil..." -> btPSALClick
    QPushButton* btPAPL = nullptr;  // "Aplicar perfil..." -> btPAPLClick
    QPushButton* btPCMP = nullptr;  // "Comparar com perfil..." -> btPCMPClick
    QCheckBox* cbPLIS = nullptr;    // "Incluir a lista de tags", ticked
    QCheckBox* cbPCONF = nullptr;   // "Conferir depois de aplicar", ticked
    QProgressBar* ggPERF = nullptr; // the list's progress
    QPushButton* btPCAN = nullptr;  // "Cancelar": stops before the next setting or list block
};
