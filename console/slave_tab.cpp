#include "tform1.h"

// Placeholder until this tab is built.
void TForm1::BuildSlaveTab() {}
void TForm1::Button1Click() {}
void TForm1::Button2Click() {}
void TForm1::Button3Click() {}
void TForm1::Button4Click() {}
void TForm1::Button5Click() {}
void TForm1::Button6Click() {}
void TForm1::Button7Click() {}
void TForm1::Button8Click() {}
void TForm1::Button9Click() {}
void TForm1::Button10Click() {}
void TForm1::Button11Click() {}
void TForm1::Button12Click() {}
void TForm1::Button13Click() {}
void TForm1::Button14Click() {}
void TForm1::Button17Click() {}
void TForm1::Button23Click() {}
void TForm1::Button26Click() {}
void TForm1::Button32Click() {}
void TForm1::Button33Click() {}
void TForm1::Button34Click() {}
void TForm1::Timer4Timer() {}
