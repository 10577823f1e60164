#pragma once

#include <functional>

class WindowServices;

// Runs one page handler to its end. An error the handler does not catch ends
// it where it stands (what it wrote stays) and is shown in an error box with
// its text and a full stop. Returns false when the handler ended that way.
bool runHandler(WindowServices& services, const std::function<void()>& handler);
