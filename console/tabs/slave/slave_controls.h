#pragma once

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The "Modo Slave" tab (TabSheet1): one reader command per button, results in
// Memo1. Handlers: slave_commands.cpp (single commands), slave_settings.cpp
// (master-mode settings), slave_polling.cpp ("Start Slave"); layout in
// slave_layout.cpp.
struct SlaveControls {
    QCheckBox* cbMTR = nullptr;      // "Comunicação no Modo MASTER" -> cbMTRClick, slave_commands.cpp
    QPlainTextEdit* Memo1 = nullptr; // the tab's log
    // Commands box (slave_commands.cpp unless said otherwise).
    QPushButton* Button2 = nullptr;  // "Beep"
    QPushButton* Button1 = nullptr;  // "Leitura Tag Ativo"
    QCheckBox* cbE1 = nullptr;       // "Verificar E1", read by Button1
    QPushButton* Button3 = nullptr;  // "Aciona Relé"
    QPushButton* Button4 = nullptr;  // "Desaciona Relé"
    QPushButton* Button6 = nullptr;  // "Nível Lógico das Portas"
    QPushButton* Button5 = nullptr;  // "Pulsar Relé", time from Edit1
    QLineEdit* Edit1 = nullptr;      // pulse time, "200"
    QLabel* Label1 = nullptr;        // "mS"
    QPushButton* Button34 = nullptr; // "Start Slave" / "Slave" -> slave_polling.cpp (Timer4)
    // Reader settings box.
    QLabel* Label4 = nullptr;        // "N. Série    52"
    QLineEdit* Edit3 = nullptr;      // serial number, "123456"
    QPushButton* Button8 = nullptr;  // "Grava N. Série" (always disabled)
    QPushButton* Button9 = nullptr;  // "Lê N. Série"
    QLabel* Label5 = nullptr;        // "Cabeça    $"
    QLineEdit* Edit2 = nullptr;      // head address, "80"
    QLabel* Label2 = nullptr;        // "(hexa)"
    QPushButton* Button7 = nullptr;  // "Grava Cabeça"
    QPushButton* Button10 = nullptr; // "Lê Cabeça"
    QLabel* Label7 = nullptr;        // "Facility Code    $"
    QLineEdit* Edit4 = nullptr;      // facility code, "00"
    QLabel* Label6 = nullptr;        // "($00 ou $FF p/ ignorar)"
    QPushButton* Button11 = nullptr; // "Grava F. Code"
    QPushButton* Button12 = nullptr; // "Lê F. Code"
    // Master-mode box.
    QLabel* Label8 = nullptr;        // "Tipo de Protocolo serial MASTER"
    QComboBox* cbPROT = nullptr;     // "Padrão", "VR52LQ", "VR52LQ com confirmação"
    QCheckBox* cbENV = nullptr;      // "Enviar o tempo todo"
    QPushButton* Button13 = nullptr; // "Gravar" protocol, slave_commands.cpp
    QPushButton* Button14 = nullptr; // "Ler" protocol, slave_commands.cpp
    QLabel* Label13 = nullptr;       // "Tempo de acionamento do relé (master)"
    QLineEdit* Edit7 = nullptr;      // relay time, "250"
    QLabel* Label14 = nullptr;       // "ms"
    QLabel* Label15 = nullptr;       // "* Valor múltiplo de 250"
    QPushButton* Button26 = nullptr; // "Gravar" relay time -> slave_settings.cpp
    QLabel* Label12 = nullptr;       // "Timeout de leitura"
    QLineEdit* Edit8 = nullptr;      // read timeout, "45"
    QLabel* Label16 = nullptr;       // "s"
    QPushButton* Button17 = nullptr; // "Gravar" read timeout -> slave_settings.cpp
    QPushButton* Button23 = nullptr; // "Ler" read timeout -> slave_settings.cpp
    QLabel* Label34 = nullptr;       // "Delay p/ fonte de 24v"
    QLineEdit* ed24V = nullptr;      // supply delay, "0"
    QLabel* Label36 = nullptr;       // "mS"
    QLabel* Label35 = nullptr;       // the supply delay's three notes
    QPushButton* Button32 = nullptr; // "Gravar" supply delay -> slave_settings.cpp
    QPushButton* Button33 = nullptr; // "Ler" supply delay -> slave_settings.cpp
};
