#pragma once

#include "ui/page_entry.h"

namespace storm {

// The page "室外雨水管计算" in the window; its storm flow runs third and its
// sewer table last at start-up.
PageEntry pageEntry();

}  // namespace storm
