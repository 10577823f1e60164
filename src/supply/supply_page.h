#pragma once

#include "supply_command.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class WindowServices;

namespace supply {
struct SupplyInput;
}

// The page "生活给水系统": design flow from fixture units and the hydraulic
// table of the nine sizes of the chosen pipe material.
class SupplyPage : public QWidget {
    Q_OBJECT
public:
    SupplyPage(WindowServices& services, QWidget* parent = nullptr);

    // Runs the supply command on what the controls hold and shows its
    // outcome; false when it ended in the general error report.
    bool Button1Click();
    // The last calculation run since start, as it ran: what the controls
    // held and what the command did. The calculation book is made from it.
    struct Calculation {
        supply::SupplyInput input;
        command::Outcome outcome;
    };
    const std::optional<Calculation>& lastCalculation() const { return lastCalculation_; }
    void CheckBox1Click();
    // What the main window's activation does for this page before the first
    // calculation: the table's heading row and the default building
    // category. Runs no change handler.
    void setStartupDefaults();
    // What the controls hold, and an input put into them as if typed.
    supply::SupplyInput input() const;
    void setInput(const supply::SupplyInput& input);

    QGroupBox* GroupBox1;
    QCheckBox* CheckBox1;
    QLabel* Lbj1;
    QComboBox* Cbj1;
    QLabel* Lbj2;
    QLineEdit* Edj1;
    QCheckBox* CheckBox2;
    QLabel* Lbj3;
    QLineEdit* Edj2;
    QPushButton* Button1;
    QLabel* Label2;
    QTableWidget* StringGrid1;
    QGroupBox* GroupBox8;
    QRadioButton* Rbjg;
    QRadioButton* Rbjgcs;
    QRadioButton* Rbjgts;
    QRadioButton* Rbjt;
    QRadioButton* Rbjbx;
    QRadioButton* Rbjppr;
    QRadioButton* Rbjupvc;
    QRadioButton* Rbjpap;
    QRadioButton* Rbjpex;
    QRadioButton* Rbjpvcc;

signals:
    // A calculation of the page ran (its button, or the window's start-up
    // or a project opening it): the book offers each run.
    void calculationRun();

private:
    void buildControls();
    QComboBox* buildCategorySelector(const QStringList& categories);
    void buildMaterialSelectors();
    int selectedMaterial() const;

    WindowServices& services_;
    std::optional<Calculation> lastCalculation_;
};
