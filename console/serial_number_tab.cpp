#include "tform1.h"

// Placeholder until this tab is built.
void TForm1::BuildSerialNumberTab() {}
void TForm1::Button31Click() {}
void TForm1::Button35Click() {}
void TForm1::Button36Click() {}
