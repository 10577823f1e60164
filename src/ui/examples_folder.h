#pragma once

#include <QString>

// The folder of the examples shipped with the program (the worked example,
// a larger sample network, an example project). It sits beside the program
// in a build tree and in the Windows folder, and under the installation
// prefix's share/hydrocalc/examples when installed (/usr/bin beside
// /usr/share).
//
// The examples folder for a program in `programFolder`, or empty when none
// of the places holds one.
QString examplesFolderOf(const QString& programFolder);
// The examples folder of the running program.
QString examplesFolder();
