/*
 * Runs suite programs unattended in a given folder and times them. A program registered as
 * "caller" fills the shared state and hands over to the program wanted, while keys pressed
 * beforehand answer its prompts. StopAt has to be called before the run it is to end; the mark it
 * sets tells a run that arrived from one that ended early. RunFromMenu takes its values from a
 * menu row and goes through Run.
 */
#include "common/folder_suite.hpp"

#include <chrono>

#include "engine/start_values.hpp"
#include "menu/menu_table.hpp"
#include "shared/journaled_files.hpp"
#include "shared/record_layout.hpp"
#include "suite/programs.hpp"
#include "support/logbook_fixture.hpp"
#include "support/suite_harness.hpp"

namespace kestrel::bench {

// suite is built from keys, clock, drives and printer, so the class must declare them ahead of it.
FolderSuite::FolderSuite(const std::filesystem::path& folder)
    : folder(folder),
      drives(WithJournaledFiles({folder, {}, testing::SuiteHarness::LayoutDirectory()})),
      printer(folder / "PRINTER.TXT"),
      suite(Platform{keys, clock, drives, printer}) {
    RegisterPrograms(suite);
}

void FolderSuite::StopAt(const std::string& program) {
    anyStop_ = true;
    suite.Register(program, [this](Context&) {
        stopped_ = true;
        return EndRun(0);
    });
}

FolderSuite::Outcome FolderSuite::Run(const std::string& program, int action,
                                      const std::string& keysPressed,
                                      const std::function<void(SharedState&)>& settle) {
    // Registered again for each run, because the lambda refers to this call's arguments. kwstart
    // is run directly, so action and settle play no part in it.
    suite.Register("caller", [&](Context& ctx) {
        SetStartValues(ctx.st);
        ctx.st.actionCode = static_cast<std::int16_t>(action);
        ctx.st.setupCopy = testing::OwnerRecord();
        // Comes last so that settle can override the values set above.
        if (settle) settle(ctx.st);
        return HandOver(ctx.st, program);
    });
    stopped_ = false;
    keys.Press(keysPressed);
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    try {
        suite.Run(program == "kwstart" ? "kwstart" : "caller");
    } catch (const std::exception& error) {
        outcome.fault = error.what();
    }
    outcome.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // An exception's text is kept as the fault; with no stop registered, simply ending counts as
    // success.
    if (outcome.fault.empty() && anyStop_ && !stopped_)
        outcome.fault = "the run ended before it reached where it should; line 25: " +
                        suite.Screen().RowText(25);
    // Unused keys would otherwise answer prompts of the next run.
    while (!keys.Empty())
        keys.WaitKey();
    return outcome;
}

FolderSuite::Outcome FolderSuite::RunFromMenu(std::string_view code,
                                              const std::string& keysPressed) {
    const MenuRow* row = FindMenuRow(code);
    if (row == nullptr) return {0, "no menu row " + std::string(code)};
    std::error_code none;
    const auto bytes = std::filesystem::file_size(folder / "HCONTACT.DAT", none);
    // The division drops a partial record at the end, and a size that cannot be read counts as 0
    // records.
    const double records = none ? 0 : static_cast<double>(bytes / contact_record::kLength);
    return Run(std::string(row->program), row->actionCode, keysPressed,
               [row, records](SharedState& st) {
                   st.secondNumber = row->secondNumber;
                   st.thirdNumber = row->thirdNumber;
                   st.sortMode = row->sortMode;
                   st.recordCount[kContactFile] = records;
               });
}

}  // namespace kestrel::bench
