// E_ErrorStr: the compiler's exception. Its one definition lives here so that the compiler and the
// target-system object, which both throw it, share one type.
#include "E_ErrorStr.h"

namespace KavZielsystem {

static_assert(std::is_copy_constructible_v<E_ErrorStr>);

} // namespace KavZielsystem
