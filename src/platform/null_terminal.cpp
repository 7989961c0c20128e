/*
 * Ends a wait for a key by throwing NoOperator, never returning.
 */
#include "platform/null_terminal.hpp"

namespace kestrel {

std::string NullTerminal::WaitKey() {
    throw NoOperator("no operator to answer: the program waited for a key");
}

}  // namespace kestrel
