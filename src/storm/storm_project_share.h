#pragma once

#include "project/page_share.h"

namespace storm {

// The storm page's share of the project: both its groups in one input (the
// rainfall options and the sewer's "slope", as hydrocalc's storm and sewer
// take them), computed as both its buttons compute; its key result the
// design storm flow.
project::PageShare projectShare();

}  // namespace storm
