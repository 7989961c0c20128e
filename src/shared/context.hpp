#pragma once

#include <string>
#include <string_view>

#include "platform/platform.hpp"
#include "platform/text_screen.hpp"
#include "shared/data_files.hpp"
#include "shared/disk_swap.hpp"
#include "shared/form.hpp"
#include "shared/key_index.hpp"
#include "shared/screen_layout.hpp"
#include "shared/shared_state.hpp"

namespace kestrel {

// The operator's answer to a Yes / No / Esc question.
enum class Answer { Esc, Yes, No };

// What a program starts with: the shared block, the screen, the machine, and the programs a
// hand-over can reach. A tool that uses the data layer without the suite passes no programs
// (and may give the machine a NullTerminal).
struct ProgramStart {
    SharedState& state;
    TextScreen& screen;
    Platform& platform;
    const ProgramCatalog* programs = nullptr;
};

// What a running program works with: the shared block, the screen, the machine, and the work
// variables of the routine library, which belong to this program alone and end with it.
struct Context {
    explicit Context(const ProgramStart& start)
        : st(start.state),
          screen(start.screen),
          platform(start.platform),
          programs(start.programs) {}
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Whether a hand-over to name would start a program; never without a runner.
    bool CanStart(std::string_view name) const {
        return programs != nullptr && programs->CanStart(name);
    }

    SharedState& st;
    TextScreen& screen;
    Platform& platform;
    const ProgramCatalog* programs;

    std::string keyIn;     // the last key string read
    std::string workText;  // the text being edited, checked or converted

    FieldTable layout;  // the screen layout of this program's form
    DataFiles files;    // open record files and their record buffers, by file number
    KeyWork keys;       // the key routines' key and results
    SwapState swap;     // which diskette the disk-swap prompt asks for
    FormState form;     // the form's current field, walk range, checks-off flag and hooks
};

}  // namespace kestrel
