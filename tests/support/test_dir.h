#pragma once
// A folder of the test's own under the system's temporary folder ($TMPDIR or
// /tmp), made by mkdtemp under a name no other test or run holds, and removed
// with all it holds when the object goes: two runs of the suite on one machine
// never meet in it.
//
//   qk::testing::TestDir dir;
//   WriteFileBytes(dir.File("remessa.txt"), ...);
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace qk::testing {

class TestDir {
public:
    explicit TestDir(const std::string& prefix = "qk_test") {
        std::string model = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (!mkdtemp(model.data())) throw std::runtime_error("mkdtemp failed for " + model);
        path_ = model;
    }
    ~TestDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of `name` inside the folder (nothing is made).
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

} // namespace qk::testing
