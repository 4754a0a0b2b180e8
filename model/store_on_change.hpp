#pragma once

#include <utility>

namespace velmora::detail {

// The store of a setter that announces only a change: `value` is stored in any case (an equal
// value may still differ in what equality ignores), and the answer says whether it differed, so
// the caller emits only then.
template <class T, class U>
bool storeOnChange(T& member, U&& value) {
    const bool changed = !(member == value);
    member = std::forward<U>(value);
    return changed;
}

}  // namespace velmora::detail
