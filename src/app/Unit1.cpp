#include "Unit1.h"

#include "app_texts.h"
#include "ui/handler_runner.h"
#include "ui/qt_window_services.h"
#include "ui/window_services.h"

#include "drainage/drainage_page.h"
#include "ui/form_builder.h"
#include "hydrant/hydrant_page.h"
#include "sprinkler/sprinkler_page.h"
#include "storm/storm_page.h"
#include "supply/supply_page.h"

#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int ClientWidth = 617;
constexpr int ClientHeight = 358;
constexpr int PageWidth = 609;
constexpr int PageHeight = 327;

std::unique_ptr<WindowServices> servicesFor(WindowServices* given, QWidget* owner)
{
    if (given) return nullptr;
    return std::make_unique<QtWindowServices>(owner);
}

}  // namespace

TForm1::TForm1(WindowServices* services, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ownServices_(servicesFor(services, this)),
      services_(services ? *services : *ownServices_)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ApplicationTitle);
    setWindowIcon(QIcon(QStringLiteral(":/hydrocalc.xpm")));
    setFont(form::windowFont());
    buildMenu();
    buildPages();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TForm1::~TForm1() = default;

void TForm1::buildMenu()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    N1 = menuBar()->addMenu(QStringLiteral("菜单"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = N1->addAction(QStringLiteral("关于"));
    N2->setObjectName(QStringLiteral("N2"));
    N4 = N1->addAction(QStringLiteral("说明"));
    N4->setObjectName(QStringLiteral("N4"));
    N3 = N1->addAction(QStringLiteral("退出"));
    N3->setObjectName(QStringLiteral("N3"));
    connect(N2, &QAction::triggered, this, [this] { runHandler(services_, [this] { N2Click(); }); });
    connect(N4, &QAction::triggered, this, [this] { runHandler(services_, [this] { N4Click(); }); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
}

void TForm1::buildPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFixedSize(ClientWidth, ClientHeight);
    PageControl1->setDocumentMode(true);
    PageControl1->tabBar()->setExpanding(false);
    // The page tabs are drawn as push buttons, the one in front pressed in.
    PageControl1->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: palette(button); border: 1px solid palette(dark); border-radius: 3px;"
        " padding: 3px 9px; margin: 2px 1px 3px 1px; }"
        "QTabBar::tab:selected { background: palette(midlight); border-color: palette(shadow);"
        " border-top-width: 2px; border-left-width: 2px; }"
        "QTabBar::tab:hover:!selected { background: palette(light); }"));
    setCentralWidget(PageControl1);

    // Each page is built inside its tab's holder, so that its controls, and
    // the labels that size themselves to their text, already have the
    // window's font.
    TabSheet1 = new SupplyPage(services_, addPageHolder(QStringLiteral("生活给水系统")));
    TabSheet4 = new DrainagePage(services_, addPageHolder(QStringLiteral("室内污水系统")));
    TabSheet2 = new HydrantPage(services_, addPageHolder(QStringLiteral("消火栓系统")));
    TabSheet3 = new SprinklerPage(services_, addPageHolder(QStringLiteral("自动喷洒")));
    TabSheet5 = new StormPage(services_, addPageHolder(QStringLiteral("室外雨水管计算")));
    for (QWidget* page : std::initializer_list<QWidget*>{TabSheet1, TabSheet4, TabSheet2, TabSheet3, TabSheet5}) {
        page->setFixedSize(PageWidth, PageHeight);
        page->move((ClientWidth - PageWidth) / 2, 0);
    }
    PageControl1->setCurrentIndex(0);
}

QWidget* TForm1::addPageHolder(const QString& caption)
{
    auto* holder = new QWidget(PageControl1);
    PageControl1->addTab(holder, caption);
    return holder;
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_) {
        // Runs once, after the activation has been handled, so that the boxes
        // a calculation may show open over a window that is already shown.
        QTimer::singleShot(0, this, [this] { FormActivate(); });
        activated_ = true;
    }
}

void TForm1::FormActivate()
{
    activated_ = true;
    prepareDefaults();
    runPageCalculations();
}

void TForm1::prepareDefaults()
{
    writeSupplyGridHeadings();
    selectDefaultItems();
    writeSewerGridHeadings();
}

void TForm1::writeSupplyGridHeadings()
{
    form::setCell(TabSheet1->StringGrid1, 0, 0, QStringLiteral("管径(mm)"));
    form::setCell(TabSheet1->StringGrid1, 1, 0, QStringLiteral("流速V(m/s)"));
    form::setCell(TabSheet1->StringGrid1, 2, 0, QStringLiteral("坡降i(pa/m)"));
}

void TForm1::selectDefaultItems()
{
    // Setting an index this way runs no change handler: those answer only
    // the user's own picks.
    TabSheet1->Cbj1->setCurrentIndex(9);
    TabSheet4->Cbw1->setCurrentIndex(0);
    TabSheet4->Cbw2->setCurrentIndex(2);
    TabSheet2->Cbx1->setCurrentIndex(0);
    TabSheet2->Cbx2->setCurrentIndex(1);
    TabSheet2->Cbx3->setCurrentIndex(1);
    TabSheet2->Cbx4->setCurrentIndex(2);
}

void TForm1::writeSewerGridHeadings()
{
    QTableWidget* sewers = TabSheet5->StringGrid2;
    form::setCell(sewers, 0, 0, QStringLiteral("管径(mm)"));
    form::setCell(sewers, 0, 1, QStringLiteral("流量(l/s)"));
    form::setCell(sewers, 0, 2, QStringLiteral("流速(m/s)"));
    const QStringList diameters{"300", "400", "500", "600", "700", "800", "900", "1000"};
    for (int column = 1; column <= diameters.size(); ++column) form::setCell(sewers, column, 0, diameters[column - 1]);
}

// An error in one calculation ends the routine: the pages after it keep the
// texts they were created with until their buttons are pressed.
void TForm1::runPageCalculations()
{
    const std::vector<std::function<void()>> calculations{
        [this] { TabSheet1->Button1Click(); }, [this] { TabSheet2->Button2Click(); },
        [this] { TabSheet5->Button3Click(); }, [this] { TabSheet4->Button4Click(); },
        [this] { TabSheet5->Button5Click(); }};
    for (const auto& calculation : calculations) {
        if (!runHandler(services_, calculation)) return;
    }
}

void TForm1::N2Click()
{
    services_.information(aboutText());
}

void TForm1::N4Click()
{
    services_.information(instructionsText());
}

void TForm1::N3Click()
{
    close();
}
