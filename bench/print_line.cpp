// The floor for hydrocalc --help: a C++ program that prints one line and is
// linked with the same libraries as hydrocalc (see CMakeLists.txt), so that
// the difference is what hydrocalc itself does before and after printing.
#include <cstdio>

int main()
{
    std::puts("Usage: hydrocalc <command> [options]");
    return 0;
}
