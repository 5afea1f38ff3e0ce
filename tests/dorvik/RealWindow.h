#pragma once
// The window logic on the real platform: a registry file and an engine folder in a
// fresh temporary folder, and the handlers run as the event loop runs them.

#include "Fakes.h"
#include "PeBuilder.h"
#include "RealPlatform.h"
#include "TempDir.h"
#include "fmain.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace dorvik::testing {

inline void WriteEngineLibrary(const std::filesystem::path& file, const std::u16string& version) {
    std::filesystem::create_directories(file.parent_path());
    WriteFile(file, BuildPe(Serialize(VersionInfo(u"040904E4", {{u"FileVersion", version}}))));
}

struct Installation {
    TempDir dir;
    std::filesystem::path registry = dir / "config" / "HKEY_LOCAL_MACHINE.reg";

    void WriteRegistry(const std::string& text) {
        std::filesystem::create_directories(registry.parent_path());
        std::ofstream(registry, std::ios::binary) << text;
    }
};

struct RealWindow {
    RealPlatform platform;
    FakeHost host;
    TfrmMain form{platform, host};
    explicit RealWindow(const std::filesystem::path& registry) : platform(registry) {}
    void Activate() {
        RunHandler(host, [&] { form.FormActivate(); });
    }
    void TestEngine() {
        RunHandler(host, [&] { form.btnTestBDEClick(); });
    }
    void Close() {
        RunHandler(host, [&] { form.btnCloseClick(); });
    }
};

} // namespace dorvik::testing
