#pragma once
#include <QString>

#include <string>

namespace vr52lq {
struct StepOutcome;
}

// The station's texts, UTF-8 from the core and the record (which may quote a
// technician's Windows-1252 bytes), as the window shows them.
QString StationText(const std::string& text);

// What a failing step was to give and what it gave, in one line:
// "esperado: E1: 1; veio: E1: 0 / E2: 0".
QString FailureDetail(const vr52lq::StepOutcome& outcome);
