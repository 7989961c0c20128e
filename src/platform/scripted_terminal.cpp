/*
 * Turns a script into a queue of keys, each marked as waited for or typed ahead, and plays it back
 * to the program. Both WaitKey and PollKey remove keys through Take, so they share one key count
 * and one set of actions. Show keeps the latest screen, which each wait records.
 */
#include "platform/scripted_terminal.hpp"

#include <map>

#include "platform/keys.hpp"

namespace kestrel {

namespace {

std::string NamedKey(const std::string& name) {
    static const std::map<std::string, std::string> named = {
        {"Esc", keys::kEsc},
        {"Enter", keys::kEnter},
        {"Bksp", keys::kBackspace},
        {"Up", keys::kUp},
        {"Down", keys::kDown},
        {"Left", keys::kLeft},
        {"Right", keys::kRight},
        {"Home", keys::kHome},
        {"End", keys::kEnd},
        {"CtrlEnd", keys::kCtrlEnd},
        {"Ins", keys::kInsert},
        {"Del", keys::kDelete},
        {"Tab", "\t"},
    };
    if (auto it = named.find(name); it != named.end()) return it->second;
    // The code is decimal: {#27} gives the one character of code 27. A lone # falls through to the
    // error.
    if (name.size() > 1 && name[0] == '#')
        return std::string(1, static_cast<char>(std::stoi(name.substr(1))));
    throw std::invalid_argument("unknown key name in script: {" + name + "}");
}

}  // namespace

void ScriptedTerminal::Queue(std::string_view script, bool typedAhead) {
    for (std::size_t i = 0; i < script.size(); ++i) {
        // The doubled brace is tested first, since otherwise it would be read as the start of a
        // key name.
        if (script[i] == '{' && i + 1 < script.size() && script[i + 1] == '{') {
            keys_.push_back({"{", typedAhead});
            ++i;
        } else if (script[i] == '{') {
            std::size_t close = script.find('}', i);
            if (close == std::string_view::npos)
                throw std::invalid_argument("unclosed { in script");
            keys_.push_back(
                {NamedKey(std::string(script.substr(i + 1, close - i - 1))), typedAhead});
            // The loop's own step then passes the closing brace.
            i = close;
        } else {
            keys_.push_back({std::string(1, script[i]), typedAhead});
        }
    }
}

void ScriptedTerminal::Press(std::string_view script) {
    Queue(script, false);
}

void ScriptedTerminal::TypeAhead(std::string_view script) {
    Queue(script, true);
}

void ScriptedTerminal::Show(const TextScreen& screen) {
    lastScreen_.clear();
    for (int row = 1; row <= kScreenRows; ++row)
        lastScreen_ += screen.RowText(row) + "\n";
}

void ScriptedTerminal::WhenTaking(std::size_t key, std::function<void()> action) {
    actions_[key] = std::move(action);
}

std::string ScriptedTerminal::Take() {
    std::string key = keys_.front().key;
    keys_.pop_front();
    // The key is already off the queue here, so an action that throws loses it. The count goes up
    // before the lookup, which makes the first key number 1.
    if (auto action = actions_.find(++taken_); action != actions_.end()) action->second();
    return key;
}

std::string ScriptedTerminal::WaitKey() {
    // Recorded before the queue is checked, so a wait that finds the script dry is among the
    // screens too.
    waitScreens_.push_back(lastScreen_);
    if (keys_.empty()) {
        throw ScriptRanDry("the key script ran dry while the program waits for a key; screen:\n" +
                           lastScreen_);
    }
    return Take();
}

std::optional<std::string> ScriptedTerminal::PollKey() {
    ++polls_;
    // Only the front key counts: a key queued by Press hides those typed ahead behind it until a
    // wait takes it.
    if (keys_.empty() || !keys_.front().typedAhead) return std::nullopt;
    return Take();
}

}  // namespace kestrel
