// window_bench: the live window on a real display (run it under Xvfb with the
// xcb platform) against an external simulated reader, printing figures.
//   window_bench capture --line DEV [--seconds N] [--tag TEXT]
//   window_bench list --line DEV --folder DIR [--records N]
//   window_bench layout --line DEV
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench_parts.h"
#include "dialog_language.h"

namespace {
[[noreturn]] void Usage()
{
    std::fprintf(stderr, "uso: window_bench capture|list|layout --line DEV [--folder DIR] [--seconds N] "
                         "[--records N] [--tag TEXT]\n");
    std::exit(64);
}

BenchOptions Parse(int argc, char** argv)
{
    BenchOptions o;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            Usage();
        const std::string value = argv[++i];
        if (arg == "--line")
            o.line = value;
        else if (arg == "--folder")
            o.folder = value;
        else if (arg == "--tag")
            o.tag = value;
        else if (arg == "--seconds")
            o.seconds = std::atoi(value.c_str());
        else if (arg == "--records")
            o.records = std::atoi(value.c_str());
        else
            Usage();
    }
    if (o.line.empty() || o.seconds <= 0 || o.records <= 0)
        Usage();
    return o;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        Usage();
    const std::string part = argv[1];
    const BenchOptions options = Parse(argc, argv);
    QApplication application(argc, argv);
    console::LoadQtPortuguese();
    try {
        if (part == "capture")
            return RunCapture(options);
        if (part == "list" && !options.folder.empty())
            return RunListTransfers(options);
        if (part == "layout")
            return RunLayout(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "window_bench: %s\n", e.what());
        return 2;
    }
    Usage();
}
