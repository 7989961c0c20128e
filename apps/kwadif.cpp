/*
 * Passes the arguments after the program name to RunKwadif, with the drives configured from the
 * environment, and exits with the status it returns.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "adif/kwadif_command.hpp"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    kestrel::SystemClock clock;
    return kestrel::RunKwadif(std::vector<std::string>(argv + 1, argv + argc),
                              kestrel::Drives::ConfigFromEnvironment(), clock, std::cout, std::cerr,
                              ::isatty(STDERR_FILENO) == 1);
}
