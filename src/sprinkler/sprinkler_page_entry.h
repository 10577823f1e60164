#pragma once

#include "ui/page_entry.h"

namespace sprinkler {

// The page "自动喷洒" in the window; it computes only when asked, never at start-up.
PageEntry pageEntry();

}  // namespace sprinkler
