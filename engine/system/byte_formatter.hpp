#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// Turns byte counts into the size texts shown everywhere: decimal units (1 KB = 1,000 bytes),
// "0 bytes", "1 byte" and "999 bytes" below a kilobyte, KB without a fraction, MB with one
// digit, GB and larger with two, trailing zeros dropped, in the locale's decimal separator.
// A value that rounds up to 1,000 of a unit is shown in the next unit. Stateless after
// construction, so one instance serves every thread.
class ByteFormatter {
  public:
    explicit ByteFormatter(std::string decimalSeparator = ".");

    std::string string(std::int64_t bytes) const;
    // The text of a magnitude, for callers that hold a count that does not fit a signed value.
    std::string stringOfMagnitude(std::uint64_t bytes) const;

  private:
    std::string decimalSeparator_;
};

// The one shared formatter, made on first use from the environment's numeric locale.
const ByteFormatter& byteFormatter();

// "+" or "−" (U+2212) directly followed by the shared formatter's text of the magnitude; zero
// is "+". Every 64-bit value works, the most negative included.
std::string formatSignedBytes(std::int64_t delta);

}  // namespace velmora
