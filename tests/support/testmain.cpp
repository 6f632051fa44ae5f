// The main of every test program. The program runs with a home, per-user folders and a
// temporary folder of its own, made afresh and removed at its end, so that no test reads or
// writes the user's files (settings, the documents folder, the backup document) or leaves
// anything in the system's temporary folder, in the C locale. The headless driver the tests start
// inherits them.
#include <gtest/gtest.h>

#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string makeOwnFolder()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = (tmp && *tmp ? std::string(tmp) : std::string("/tmp")) + "/jorvane-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

bool setFolder(const char *variable, const std::string &path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec)
        return false;
    // The runtime folder must be the user's alone; the others may as well be.
    ::chmod(path.c_str(), 0700);
    return ::setenv(variable, path.c_str(), 1) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string root = makeOwnFolder();
    if (root.empty()) {
        std::fprintf(stderr, "cannot make the test program's own folder\n");
        return 1;
    }
    const bool ready = setFolder("HOME", root + "/home")
                       && setFolder("XDG_CONFIG_HOME", root + "/home/.config")
                       && setFolder("XDG_DATA_HOME", root + "/home/.local/share")
                       && setFolder("XDG_STATE_HOME", root + "/home/.local/state")
                       && setFolder("XDG_CACHE_HOME", root + "/home/.cache")
                       && setFolder("XDG_RUNTIME_DIR", root + "/runtime")
                       && setFolder("TMPDIR", root + "/tmp")
                       // The C locale whatever the user's, so that the numbers the program and
                       // the driver write have the point; a test of the decimal comma sets its own.
                       && ::setenv("LC_ALL", "C.UTF-8", 1) == 0;
    int rc = 1;
    if (ready) {
        // The standard folders of this process are the test ones as well.
        QStandardPaths::setTestModeEnabled(true);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    } else {
        std::fprintf(stderr, "cannot set up the test program's own folders under %s\n", root.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    return rc;
}
