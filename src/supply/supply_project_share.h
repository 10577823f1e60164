#pragma once

#include "project/page_share.h"

namespace supply {

// The supply page's share of the project: its input keyed as hydrocalc's
// supply options, its key result the flow of the table ("Q=5.00L/s").
project::PageShare projectShare();

}  // namespace supply
