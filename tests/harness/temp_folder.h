#pragma once
#include <filesystem>
#include <string>

// A fresh folder under the system's temporary directory, named after the
// running test and this process so that parallel runs never share one, and
// removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

// The whole file as bytes; empty when it cannot be read.
std::string FileContents(const std::string& file);
