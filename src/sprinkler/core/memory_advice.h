#pragma once

#include <cstddef>

namespace sprinkler {

// Asks the system to back a large buffer with huge pages where it can: a
// buffer of a hundred megabytes is otherwise filled page by page, a fault
// for each page. Advice only; nothing changes where it is not followed.
void adviseHugePages(const void* data, std::size_t bytes);

}  // namespace sprinkler
