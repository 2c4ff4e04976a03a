#pragma once
#include <QDialog>
#include <QString>

#include "profiles/profile_report.h"

class QLabel;
class QPushButton;
class QTableWidget;

// What a profile operation did, one row per setting (and list record that
// differs): the setting, the profile's value, the reader's, and what became
// of it. "Salvar como texto..." keeps the same lines the command-line tool
// prints, in a Windows-1252 text file.
class ProfileResultDialog : public QDialog {
public:
    ProfileResultDialog(QWidget* parent, const QString& title, const QString& summary,
                        const vr52lq::ProfileResult& result);

    QLabel* lbPRES = nullptr;       // the summary, or where the text went
    QTableWidget* sgPERF = nullptr; // "Ajuste", "Perfil", "Leitor", "Situação"
    QPushButton* btPTXT = nullptr;  // "Salvar como texto..."
    QPushButton* btPFEC = nullptr;  // "Fechar"

    void btPTXTClick();

private:
    void Fill();

    QString title_;
    QString summary_;
    vr52lq::ProfileResult result_;
};

// Shows the dialog (modal) until the technician closes it.
void ShowProfileResult(QWidget* parent, const QString& title, const QString& summary,
                       const vr52lq::ProfileResult& result);
