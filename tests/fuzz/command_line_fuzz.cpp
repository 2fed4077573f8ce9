// The program's arguments (NUL bytes separate them): the command line the program keeps, and the
// "killexe=" argument of a relaunched copy, which may remove nothing but a copy of the program
// itself beside it. The folder holds the program, such a copy, and files that must stay.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/environment.h"
#include "fuzz_check.h"
#include "platform/winsys/backend.h"
#include "platform/winsys/headless/headless_backend.h"
#include "platform/winsys/services.h"

using namespace tamblo;
namespace fs = std::filesystem;

namespace {

const std::string kProgram = "program bytes";

struct Folder {
    fs::path dir;
    fs::path module, twin, precious, nested, link;
};

void put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

const Folder& folder() {
    static const Folder f = [] {
        static winsys::headless::HeadlessBackend backend;
        winsys::useBackend(&backend);
        setLaunchHook([](const std::string&, const std::string&, bool) { return true; });
        setExitHook([](int) {});
        Folder d;
        d.dir = fuzz::enterOwnFolder("tamblo-command-line-fuzz");
        fs::create_directories(d.dir / "sub");
        d.module = d.dir / "Tamblo-demo126";
        d.twin = d.dir / "old copy";
        d.precious = d.dir / "precious.txt";
        d.nested = d.dir / "sub" / "twin";
        d.link = d.dir / "link";
        put(d.module, kProgram);
        put(d.precious, "someone's file");
        put(d.nested, kProgram);
        std::error_code ec;
        fs::create_symlink(d.module, d.link, ec);
        return d;
    }();
    return f;
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Folder& f = folder();
    put(f.twin, kProgram);  // a copy the previous run may have removed

    // The arguments as the system hands them over.
    std::vector<std::string> arguments{"Tamblo-demo126"};
    std::string_view rest = fuzz::textOf(data, size);
    while (true) {
        const size_t end = rest.find('\0');
        arguments.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    std::vector<const char*> argv;
    for (const std::string& a : arguments) argv.push_back(a.c_str());
    winsys::setProgramArguments(static_cast<int>(argv.size()), argv.data());

    startUp("Fuzz");
    const std::string line = environment().commandLine.str();
    FUZZ_CHECK(line.empty() || line.front() != ' ');
    FUZZ_CHECK(line.size() <= winsys::commandLine().size());

    environment().modulePath.set(f.module.string());
    FUZZ_CHECK(ensureCanonicalName("Tamblo-demo126", false));
    FUZZ_CHECK(contents(f.module) == kProgram);
    FUZZ_CHECK(contents(f.precious) == "someone's file");
    FUZZ_CHECK(contents(f.nested) == kProgram);
    FUZZ_CHECK(fs::is_symlink(f.link));
    if (line == "killexe=old copy" || line == "killexe=" + f.twin.string()) FUZZ_CHECK(!fs::exists(f.twin));
    // Only the copy beside the program may have gone.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(f.dir, ec)) {
        const fs::path name = entry.path().filename();
        FUZZ_CHECK(name == f.module.filename() || name == f.twin.filename() || name == f.precious.filename() ||
                   name == "sub" || name == f.link.filename());
    }
    return 0;
}
