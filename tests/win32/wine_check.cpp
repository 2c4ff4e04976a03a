/*
 * Reads ntdll's exports and the environment to tell tests about their host.
 */
#include "wine_check.h"

#include <windows.h>

#include <cstdlib>

bool RunningUnderWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    // Wine's ntdll exports this function; Windows' own does not.
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

int TestPort()
{
    const char* port = std::getenv("VR52LQ_TEST_PORT");
    // Empty counts as unset, but non-numeric text gives 0, not 1.
    return port != nullptr && *port != '\0' ? std::atoi(port) : 1;
}
