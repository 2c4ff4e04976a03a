#include "tform1.h"

// Placeholder until this tab is built.
void TForm1::BuildMasterTab() {}
void TForm1::btCAPClick() {}
void TForm1::Timer1Timer() {}
void TForm1::rbPROT1Click() {}
