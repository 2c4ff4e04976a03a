#pragma once
#include <string>

// What the program was told on its command line.
struct BenchOptions {
    std::string line;      // the external reader's device (its --link)
    std::string folder;    // where the list files go
    std::string tag = "0000000000"; // the tag the reader sends in master mode
    int seconds = 60;      // capture length
    int records = 600;     // list length
};

// Each part prints its table and returns 0 when every check held, 1 when
// something did not (the table says what), 2 when it could not start.
int RunCapture(const BenchOptions& options);
int RunListTransfers(const BenchOptions& options);
int RunLayout(const BenchOptions& options);
