#pragma once
#include <cstdint>
#include <functional>

class QPlainTextEdit;

namespace console {

class WindowServices;

// How an action tells that the port could not be opened.
enum class OpenFailure { Silent, Box, LogLine };

// What became of an operation run on the open port.
enum class Outcome {
    Done,           // succeeded: onDone, if given, tells the result
    ShowByERR,      // failed: the "Erro de comunicação!! byERR = XX" box
    ReportedItself, // the operation has told its result in its own words
};

inline Outcome DoneOrByERR(bool ok)
{
    return ok ? Outcome::Done : Outcome::ShowByERR;
}

// One click, one connection. Built with named fields:
//   RunAction(window, {.openFailureText = msg::kOpenFailASerial, .openFailure = OpenFailure::Box,
//                      .log = memo, .operation = ..., .onDone = ...});
struct Action {
    const char* openFailureText = nullptr; // messages.h text (UTF-8)
    OpenFailure openFailure = OpenFailure::Silent;
    bool busy = false;             // hourglass while it runs (else the arrow with a busy mark)
    QPlainTextEdit* log = nullptr; // the tab's memo, for the open-failure and hang-up lines
    std::function<Outcome(uint8_t& err)> operation = {};
    std::function<void()> onDone = {}; // once the operation is Done
};

// Opens the chosen port, runs the operation with byERR, reports by its
// outcome, and closes the port. The port and the hourglass never outlive the
// action, an exception from the operation included (the exception then goes
// on to the window's error box). True when the operation was Done.
bool RunAction(WindowServices& window, const Action& action);

} // namespace console
