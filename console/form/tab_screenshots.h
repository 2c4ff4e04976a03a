#pragma once
#include <QString>

class TForm1;

// Every tab drawn into FOLDER/tab<N>.png at the window's size and into
// FOLDER/tab<N>-min.png at its minimum size, without a display
// (QT_QPA_PLATFORM=offscreen) as with one. Used by vr52lq --screenshot (the
// installed window's proof that it starts and draws) and by the
// documentation's pictures (scripts/screenshots). 0 when all were written;
// 1 after the reason went to stderr.
int SaveTabScreenshots(TForm1& form, const QString& folder);
