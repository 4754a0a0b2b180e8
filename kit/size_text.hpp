#pragma once

#include <QString>

#include <cstdint>

namespace velmora {

// A byte count as the program writes sizes everywhere ("1.2 GB"), through the byte formatter.
QString bytesText(std::int64_t bytes);

}  // namespace velmora
