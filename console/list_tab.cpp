/*
 * Gives the list tab's build step, click handlers and grid clearing empty bodies, so calling them
 * changes nothing.
 */
#include "tform1.h"

// Placeholder until this tab is built.
void TForm1::BuildListTab() {}
void TForm1::sgCADClick() {}
void TForm1::Button15Click() {}
void TForm1::Button16Click() {}
void TForm1::Button18Click() {}
void TForm1::Button19Click() {}
void TForm1::Button20Click() {}
void TForm1::Button21Click() {}
void TForm1::Button22Click() {}
void TForm1::Button25Click() {}
void TForm1::LIMPA_stGRID(QTableWidget*) {}
