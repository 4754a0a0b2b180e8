#pragma once

class QWindow;

namespace velmora {

// Whether `window` is wholly covered by other windows, as far as the display says. An X server
// without a compositor tells each window (once asked to, on the first call for it); a compositor,
// another platform or a window nothing was said of yet counts as not covered. A window that
// comes out from under the others gets an expose event, so a picture that stopped while covered
// can start again on that.
bool isWindowObscured(QWindow& window);

}  // namespace velmora
