#pragma once

// True when the program runs under Wine rather than on Windows itself. Wine
// does not enforce exclusive opens of a port and does not report a device
// that went away, so the tests of those two behaviours skip there.
bool RunningUnderWine();

// The port number the runner mapped to the simulated reader (VR52LQ_TEST_PORT, 1 by default).
int TestPort();
