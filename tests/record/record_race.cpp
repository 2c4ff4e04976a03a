/*
 * Runs two worker processes against one record and counts the numbers each reports as won. The
 * pipe is closed only after the wait for "pronto" from both, and a worker's output is read once it
 * has ended. Trouble with a worker is appended to failure, which must come in empty or the counts
 * are dropped.
 */
#include "record_race.h"

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <vector>

#include "cli_process.h"

#ifndef VR52LQ_RECORD_WORKER
#error "VR52LQ_RECORD_WORKER must name the record_worker program"
#endif

std::map<int, int> RaceTwoStations(int first, int count, std::string& failure)
{
    // The read end goes to both workers; they start together when the test
    // closes the write end.
    int go[2] = {-1, -1};
    // Without close-on-exec the workers would inherit the write end too, and their read would
    // never reach its end.
    if (::pipe(go) != 0 || ::fcntl(go[1], F_SETFD, FD_CLOEXEC) != 0) {
        failure = "pipe";
        return {};
    }
    std::vector<std::unique_ptr<CliProcess>> stations;
    for (const char* station : {"Estação A", "Estação B"})
        stations.push_back(std::make_unique<CliProcess>(std::vector<std::string>{
            VR52LQ_RECORD_WORKER, "race", station, std::to_string(first), std::to_string(count),
            std::to_string(go[0])}));
    ::close(go[0]);
    for (auto& station : stations)
        if (!station->WaitForOutput("pronto", std::chrono::seconds(30)))
            failure += "a station did not start: " + station->err;
    ::close(go[1]);
    std::map<int, int> winners;
    for (auto& station : stations) {
        if (station->Finish(std::chrono::seconds(60)) != 0)
            failure += "a station failed: " + station->err;
        std::istringstream lines(station->out);
        for (std::string word; lines >> word;)
            if (word == "ganhou" && lines >> word)
                ++winners[std::stoi(word)];
    }
    return failure.empty() ? winners : std::map<int, int>{};
}
