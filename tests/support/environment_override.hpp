#pragma once

#include <stdlib.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora::testing {

// Gives one environment variable a value (or removes it, for nothing) for the life of the object,
// then puts back what was there before, absent included: a test leaves the environment of its
// test program as it found it, so tests after it see the machine's own values.
class EnvironmentOverride {
  public:
    EnvironmentOverride(std::string name, std::optional<std::string_view> value)
        : name_(std::move(name)) {
        if (const char* old = ::getenv(name_.c_str())) {
            old_ = old;
        }
        set(value);
    }
    ~EnvironmentOverride() { apply(name_, old_); }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

    // Changes the value within the same scope; the one put back is still the first.
    void set(std::optional<std::string_view> value) const {
        apply(name_, value ? std::optional<std::string>(*value) : std::nullopt);
    }

  private:
    static void apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace velmora::testing
