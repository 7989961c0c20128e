/*
 * Runs kwrank9 on the terminal and exits with its status.
 */
#include "suite/programs.hpp"

int main() {
    return kestrel::RunOnTerminal("kwrank9");
}
