#pragma once

#include "command/json.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;
class WindowServices;

// What the main window knows of one page: its tab, how it is built, its
// share of the activation routine and of the calculation book. Each page folder offers one entry
// (<page>/<page>_page_entry.h); the window builds its tabs from the list of
// pages in their order.
struct PageEntry {
    // One of the calculations run when the window first becomes active.
    struct StartupCalculation {
        int rank;  // its place among all pages' start-up calculations, from 1
        // Runs it as if its button had been pressed; false when it ended in
        // the general error report, which ends the routine.
        std::function<bool(QWidget& page)> run;
    };

    QString caption;
    // Builds the page inside its tab's holder, so that it takes the window's font.
    std::function<QWidget*(WindowServices& services, QWidget* holder)> create;
    // Grid headings and default items, set without running a change handler.
    std::function<void(QWidget& page)> setStartupDefaults;
    std::vector<StartupCalculation> startupCalculations;
    // How the book learns of the page's runs: `ran` is called with the
    // input as the project keeps it (see projectInput) each time the page
    // computes; `revision` is true where the run revises the one before it
    // (the workspace computing its network again as the user types).
    using RunObserver = std::function<void(const command::Json& input, bool revision)>;
    std::function<void(QWidget& page, RunObserver ran)> watchRuns;

    // The page's share of a project (工程): its word in the list of pages,
    // what its controls hold as the project file keeps an input, and a
    // stored input put into its controls and computed, exactly as if typed
    // and its button pressed.
    std::string projectKey;
    std::function<command::Json(QWidget& page)> projectInput;
    std::function<void(QWidget& page, const command::Json& input)> openProjectInput;
};
