#pragma once

#include "project/page_share.h"

namespace hydrant {

// The hydrant page's share of the project: its input keyed as hydrocalc's
// hydrant options, its key result the page's result text.
project::PageShare projectShare();

}  // namespace hydrant
