#pragma once
#include <vector>

#include "list_controls.h"

class QTableWidget;
class QWidget;

namespace console {
class WindowServices;
}

// The "Lista de Tags" tab: builds its controls on `sheet` and handles them.
class ListTab {
public:
    ListTab(QWidget* sheet, ListControls& controls, console::WindowServices& window);

    // The tab's controls whose click opens the port, or that choose which
    // port opens: the form hands them to WindowServices::SetPortControls. A
    // new control of that kind is added here.
    std::vector<QWidget*> PortControls() const;

    void sgCADClick();
    void Button15Click();
    void Button16Click();
    void Button18Click();
    void Button19Click();
    void Button20Click();
    void Button21Click();
    void Button22Click();
    void Button25Click();
    void LIMPA_stGRID(QTableWidget* grid);
    // "Cancelar" or Esc: a transfer under way stops before its next block.
    void CancelTransfer();

private:
    class TransferUnderWay;
    void BuildLayout(QWidget* sheet);
    void ConnectHandlers();

    ListControls& c_;
    console::WindowServices& window_;
    bool transferRunning_ = false;
    bool cancelAsked_ = false;
};
