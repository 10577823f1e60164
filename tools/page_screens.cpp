// Grabs the main window, with each page in turn, to PNG files after its
// start-up: page-1.png ... page-5.png in the given folder.
// Given a sprinkler data file as well, it opens and computes it first, so
// that the sprinkler page shows its report. Given a project as well, it
// opens it and grabs the project window to project.png.
//
//   page-screens FOLDER [DATAFILE [PROJECT]]
#include "app/Unit1.h"
#include "app/project_window.h"
#include "sprinkler/gui/sprinkler_page.h"
#include "tests/support/scripted_services.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QDir folder(arguments.value(1, QStringLiteral(".")));
    ScriptedServices services;
    // Started as the program starts: the first page computed first, the
    // others built and computed once it has been painted.
    TForm1 window(&services, nullptr, TForm1::PageBuilding::FirstPageFirst);
    window.show();
    const QDeadlineTimer deadline(10000);
    while (!window.hasFinishedStartUp() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window.hasFinishedStartUp()) return 1;

    QTemporaryDir scratch;
    if (arguments.size() > 2) {
        services.openAnswers.push_back(arguments[2]);
        services.saveAnswers.push_back({scratch.filePath(QStringLiteral("report.dat"))});
        window.TabSheet3->BitBtn2Click();
        window.TabSheet3->BitBtn3Click();
    }
    for (const ScriptedServices::Box& box : services.boxes) std::fprintf(stderr, "box: %s\n", qPrintable(box.text));

    for (int page = 0; page < window.PageControl1->count(); ++page) {
        window.PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        const QString path = folder.filePath(QStringLiteral("page-%1.png").arg(page + 1));
        if (!window.grab().save(path)) return 1;
        std::printf("%s\n", qPrintable(path));
    }
    if (arguments.size() > 3) {
        ProjectWindow& projects = *window.projectWindow();
        if (!projects.openProject(arguments[3])) return 1;
        projects.show();
        projects.selectCalculation(0);
        QApplication::processEvents();
        const QString path = folder.filePath(QStringLiteral("project.png"));
        if (!projects.grab().save(path)) return 1;
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
