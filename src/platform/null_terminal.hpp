#pragma once

#include <stdexcept>

#include "platform/terminal.hpp"

namespace kestrel {

// The terminal of a tool that runs without an operator: it shows nothing and no key ever comes.
// A wait for a key raises NoOperator, so a routine that would ask the operator fails at once
// instead of waiting for ever.
class NullTerminal : public Terminal {
public:
    struct NoOperator : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    void Show(const TextScreen&) override {}
    std::string WaitKey() override;
    std::optional<std::string> PollKey() override { return std::nullopt; }
};

}  // namespace kestrel
