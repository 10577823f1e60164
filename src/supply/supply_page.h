#pragma once

#include <QWidget>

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
struct SupplyPipeMaterial;
}

// The page "生活给水系统": design flow from fixture units and the hydraulic
// table of the nine sizes of the chosen pipe material.
class SupplyPage : public QWidget {
    Q_OBJECT
public:
    SupplyPage(WindowServices& services, QWidget* parent = nullptr);

    void Button1Click();
    void CheckBox1Click();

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

private:
    void buildControls();
    void buildMaterialSelectors();
    const supply::SupplyPipeMaterial& selectedMaterial() const;
    void clearTableBody();
    void fillTable(double flow, const supply::SupplyPipeMaterial& material);

    WindowServices& services_;
};
