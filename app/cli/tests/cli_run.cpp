#include "cli_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace korvel::clitest {

namespace fs = std::filesystem;

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Outcome RunCliIn(const fs::path& dir, const std::string& arguments, const std::string& input) {
    std::ofstream(dir / "in", std::ios::binary) << input;
    const std::string command =
        "cd '" + dir.string() + "' && '" + KORVEL_CLI + "' " + arguments + " <in >out 2>err";
    const int status = std::system(command.c_str());
    Outcome outcome;
    outcome.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = FileText(dir / "out");
    outcome.err = FileText(dir / "err");
    fs::remove_all(dir);
    return outcome;
}

} // namespace korvel::clitest
