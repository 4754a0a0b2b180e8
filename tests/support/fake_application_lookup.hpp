/*
 * Each lookup raises the counter before it searches the table, so misses count as well as hits.
 */
#pragma once

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/application_lookup.hpp"

namespace velmora::testing {

// Answers from a fixed table of installed applications and counts the questions.
class FakeApplicationLookup final : public ApplicationLookup {
  public:
    explicit FakeApplicationLookup(std::map<std::string, std::string, std::less<>> installed = {})
        : installed_(std::move(installed)) {}

    std::optional<std::string> applicationName(std::string_view identifier) const override {
        questions_.fetch_add(1, std::memory_order_relaxed);
        const auto found = installed_.find(identifier);
        if (found == installed_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    int questions() const { return questions_.load(); }

  private:
    // Never changed after construction, so lookups need no lock. The transparent std::less<> lets
    // find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> installed_;
    // Mutable because the const lookup has to count.
    mutable std::atomic<int> questions_{0};
};

}  // namespace velmora::testing
