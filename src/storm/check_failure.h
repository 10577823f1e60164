#pragma once

#include <string_view>

namespace storm {

// An input that the page rejects before calculating: the message its
// information box shows.
struct CheckFailure {
    std::string_view message;
};

}  // namespace storm
