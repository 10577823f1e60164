#pragma once

#include "ui/page_entry.h"

namespace supply {

// The page "生活给水系统" in the window; its table runs first at start-up.
PageEntry pageEntry();

}  // namespace supply
