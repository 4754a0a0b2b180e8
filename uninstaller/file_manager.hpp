#pragma once

#include <string>
#include <vector>

namespace velmora {

// Shows the items selected in the desktop's file manager (its FileManager1 service on the
// session bus); without one, opens the folder of the first item. Paths travel as file URIs over
// D-Bus or to the desktop's opener, never through a shell. Returns at once.
void revealInFileManager(const std::vector<std::string>& paths);

}  // namespace velmora
