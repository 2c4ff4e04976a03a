#pragma once
#include <QString>

#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// "Log da sessão" on the "Configurações" tab: "Gravar log da sessão" (off
// until the technician turns it on) and its folder, both remembered for the
// user with the window's other settings. While on, every memo line and every
// frame the monitor sees goes to the day's file in the folder
// (console::window_log); lbLOG says where, or why it cannot.
class SessionLogGroup {
public:
    // `sheet` is the tab, its page grid already holding the port box and the
    // profile group; `portNumber` the port each line is logged with.
    SessionLogGroup(QWidget* sheet, const int32_t& portNumber);
    ~SessionLogGroup();
    SessionLogGroup(const SessionLogGroup&) = delete;
    SessionLogGroup& operator=(const SessionLogGroup&) = delete;

    QGroupBox* gbLOG = nullptr;
    QCheckBox* ckLOG = nullptr;   // "Gravar log da sessão"
    QLineEdit* edLOG = nullptr;   // the folder
    QPushButton* btLOG = nullptr; // "...": chooses the folder
    QLabel* lbLOG = nullptr;      // "Gravando em ...", or the reason it cannot

private:
    void Build(QWidget* sheet);
    void FolderTyped();
    void ChooseFolder();
    void Remember() const;
    void Apply();
    QString Folder() const;

    const int32_t& portNumber_;
};
