/*
 * Creates an empty folder for the running test and removes it afterwards, even when the test has
 * narrowed its permissions.
 */
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "no_test";
    std::replace(name.begin(), name.end(), '/', '_'); // parameterised names
    dir_ = fs::temp_directory_path() / (name + "." + std::to_string(::getpid()));
    // An ended run with the same process number may have left a folder of this name.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

TempFolder::~TempFolder()
{
    // A test may have taken away write permission to see a write fail.
    std::error_code ignored;
    // The error_code forms report failure without throwing, which a destructor must not do.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir_, ignored);
}

std::string FileContents(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
