#pragma once

#include <QMainWindow>

#include <memory>

class DrainagePage;
class HydrantPage;
class QAction;
class QMenu;
class QTabWidget;
class SprinklerPage;
class StormPage;
class SupplyPage;
class WindowServices;

// The program's one window: five calculator pages and the menu. When it
// first becomes active it fills the grid headings, selects the default items
// and runs every page's calculation once.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // With no services given the window shows real boxes and dialogs.
    explicit TForm1(WindowServices* services = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    void FormActivate();
    // The activation routine up to its calculations: the grid headings and
    // the default item of every selector.
    void prepareDefaults();
    void N2Click();
    void N3Click();
    void N4Click();

    bool hasActivated() const { return activated_; }

    QTabWidget* PageControl1;
    SupplyPage* TabSheet1;
    DrainagePage* TabSheet4;
    HydrantPage* TabSheet2;
    SprinklerPage* TabSheet3;
    StormPage* TabSheet5;
    QMenu* N1;
    QAction* N2;
    QAction* N4;
    QAction* N3;

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildMenu();
    void buildPages();
    QWidget* addPageHolder(const QString& caption);
    void writeSupplyGridHeadings();
    void selectDefaultItems();
    void writeSewerGridHeadings();
    void runPageCalculations();

    std::unique_ptr<WindowServices> ownServices_;
    WindowServices& services_;
    bool activated_ = false;
};
