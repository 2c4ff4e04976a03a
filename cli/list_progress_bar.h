#pragma once

// The list transfers' progress drawn on stderr while they run (upload-list,
// download-list, the profile commands), only when a person watches it there;
// a redirected stderr stays free of carriage returns.
namespace vr52lq::cli {

class ProgressBar {
public:
    ProgressBar();
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

private:
    void draw(int position, int maximum);
    bool drawn_ = false;
};

} // namespace vr52lq::cli
