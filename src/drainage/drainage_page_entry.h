#pragma once

#include "ui/page_entry.h"

namespace drainage {

// The page "室内污水系统" in the window; its drain runs fourth at start-up.
PageEntry pageEntry();

}  // namespace drainage
