#include "platform/localized.hpp"

namespace velmora {

std::string_view localized(std::string_view english) {
    // No translation is installed yet: English is the only table.
    return english;
}

}  // namespace velmora
