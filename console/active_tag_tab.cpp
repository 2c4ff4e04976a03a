#include "tform1.h"

// Placeholder until this tab is built.
void TForm1::BuildActiveTagTab() {}
void TForm1::Button28Click() {}
void TForm1::Button29Click() {}
void TForm1::Button30Click() {}
void TForm1::Timer2Timer() {}
void TForm1::Timer3Timer() {}
void TForm1::SEQUENCIA() {}
