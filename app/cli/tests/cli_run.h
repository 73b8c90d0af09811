// Running korvel-cli as a user does, for the command line's tests: the real
// executable in a folder of its own, its standard input from a file, its
// output and error lines read back whole.
#pragma once

#include <filesystem>
#include <string>

namespace korvel::clitest {

std::string FileText(const std::filesystem::path& path);

struct Outcome {
    int exit = -1;
    std::string out, err;
};

// Runs korvel-cli with `arguments` (shell words) inside `dir`, which the
// caller made and filled, with `input` on its standard input; the folder is
// removed afterwards.
Outcome RunCliIn(const std::filesystem::path& dir, const std::string& arguments,
                 const std::string& input);

} // namespace korvel::clitest
