/*
 * Starts the program and returns its event loop's exit code.
 */
#include "start_up.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Must outlive the window, which runProgram destroys before returning.
    QApplication application(argc, argv);
    return runProgram(application);
}
