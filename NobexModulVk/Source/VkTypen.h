// VkTypen: the record type ids of the logic-gate module's objects.
#pragma once

namespace NobexModulVk {

constexpr int ncKavVerknuepfungsKontroller = 6346;  // TOrdnerVerknuepfungsKontroller
constexpr int ncKavLogikgatter = 6347;              // TLogikgatter
constexpr int ncKavLogikGatterEingang = 6349;       // TLogikgatterEingang
constexpr int ncKavLogikGatterAusgang = 6350;       // TLogikgatterAusgang

} // namespace NobexModulVk
