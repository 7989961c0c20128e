#pragma once

#include <type_traits>
#include <utility>

namespace kestrel {

// Holds a variable at a value for the life of a scope and puts back the value it had before,
// however the scope is left: at its end, by a return, or by an exception passing through.
template <typename T>
class [[nodiscard]] ScopedValue {
public:
    // The variable keeps the value it has now, and has it again when the scope is left.
    explicit ScopedValue(T& target) : target_(target), saved_(target) {}
    // The variable is given value until the scope is left.
    ScopedValue(T& target, std::type_identity_t<T> value)
        : target_(target), saved_(std::exchange(target, std::move(value))) {}
    ~ScopedValue() { target_ = std::move(saved_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target_;
    T saved_;
};

}  // namespace kestrel
