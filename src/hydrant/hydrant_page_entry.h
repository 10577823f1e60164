#pragma once

#include "ui/page_entry.h"

namespace hydrant {

// The page "消火栓系统" in the window; its jet runs second at start-up.
PageEntry pageEntry();

}  // namespace hydrant
