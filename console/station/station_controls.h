#pragma once

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;

// The "Estação de produção" window, opened by btEstacao on the
// "Configurações" tab: one run of a test plan per unit, its verdict large
// enough to read from the end of the bench. Layout: station_window.cpp;
// the run: station_run.cpp; the counts and "Relatório": station_history.cpp.
struct StationControls {
    QLabel* lbPlano = nullptr;        // "Plano": the chosen plan's name and file
    QPushButton* btPlano = nullptr;   // "Escolher plano..." -> btPlanoClick (remembered per user)
    QLabel* lbOperador = nullptr;     // "Operador"
    QLineEdit* edOperador = nullptr;  // the operator's name (remembered)
    QLabel* lbUnidade = nullptr;      // "Código da unidade"
    QLineEdit* edUnidade = nullptr;   // typed or scanned; Enter starts the run
    QPushButton* btIniciar = nullptr; // "Iniciar" / "Parar" -> btIniciarClick
    QTableWidget* sgPassos = nullptr; // one step a row: "Linha", "Comando", "Resultado", "Tempo", "Esperado / veio"
    QWidget* pnVeredito = nullptr;    // green, red or amber behind the verdict
    QLabel* lbVeredito = nullptr;     // "APROVADO", "REPROVADO", "INTERROMPIDO"
    QLabel* lbMotivo = nullptr;       // the failing step and what was expected, or why it stopped
    QLabel* lbHoje = nullptr;         // today's counts for this station
    QTableWidget* sgUltimas = nullptr; // the last runs of this station, newest first
    QPushButton* btRelatorio = nullptr; // "Relatório" -> the batch report (station_report_dialog.cpp)
    QTimer* tmEstacao = nullptr;      // the run's loop
};
