#pragma once

#include "project/page_share.h"

namespace drainage {

// The drainage page's share of the project: its input keyed as hydrocalc's
// drainage options, its key result the design flow and the capacity as the
// page shows them.
project::PageShare projectShare();

}  // namespace drainage
