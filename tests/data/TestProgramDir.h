/*
 * Gives each test a fresh temporary program folder whose Dati/Velcaro.db is filled by the install
 * tools, either from the catalogue SQL script of the source tree or left empty. The folder is
 * removed when the object is destroyed, so copying is deleted to keep a single owner.
 */
#pragma once
// A program folder in a temporary directory with Dati/Velcaro.db made by the install step.
#include "tools/InstallDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace velcaro::testing {

class TestProgramDir {
public:
    explicit TestProgramDir(bool withSample = true) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velcaro-test-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        if (withSample)
            tools::InstallDatabase(DbPath(), std::string(VELCARO_SOURCE_DIR) +
                                                 "/resources/catalogo/catalogo.sql");
        else
            tools::CreateEmptyDatabase(DbPath());
    }
    ~TestProgramDir() {
        std::error_code ec;
        // The error code keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dir_, ec);
    }
    TestProgramDir(const TestProgramDir&) = delete;
    TestProgramDir& operator=(const TestProgramDir&) = delete;

    std::string Dir() const { return dir_.string(); }
    std::string DbPath() const { return (dir_ / "Dati" / "Velcaro.db").string(); }

private:
    std::filesystem::path dir_;
};

} // namespace velcaro::testing
