#pragma once
// The precision parameters window: shows and edits the 26 tolerances and switches of the
// numerical operators, resets them to their design values and keeps chosen values in the
// settings for the next run. Made once at start-up (which loads the parameters); closing it
// only hides it.
#include <QWidget>

#include <array>
#include <vector>

#include "settings/registrystore.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;

namespace jorvane {

class TFparametres : public QWidget {
    Q_OBJECT
public:
    explicit TFparametres(QWidget *parent = nullptr);
    ~TFparametres() override;

    // Shows the parameters in force (after a document replaced them).
    void UpdateParametersDisplay();

    // The parts of the window, by their names; every parameter's own controls are children
    // named GroupBox, reinitialiser, defaut, RichEdit and Edit followed by its name.
    QTabWidget *PageControl1 = nullptr;
    QComboBox *ComboBoxMETHOD_DERIV = nullptr;
    QComboBox *ComboBoxNCHEB_DERIV = nullptr;
    QPushButton *tousparametresdefaut = nullptr;
    QPushButton *reinitialisertous = nullptr;
    QPushButton *cmdExit = nullptr;
    QAction *TBItemExit = nullptr; // Ctrl+F
    // The values the algorithms were designed with, in the order of ComputingParameterNames.
    std::array<double, ComputingParameterCount> DesignParameters{};

    // "Réinitialiser tous les paramètres ?" is enabled exactly when a value in force (other
    // than PREC_DERIV, which the window does not show) differs from its design value.
    void IsToBeReinitialized();
    void FixRichEditColors();
    // Takes the edit's number when it lies in the parameter's range, else shows the value in
    // force again.
    void Edit_OnExit(QLineEdit *edit);
    void Edit_OnClick(QLineEdit *edit);
    // The parameter back to its design value (the settings are not written).
    void reinitialiser_Click(const QString &name);
    void reinitialisertous_Click();
    // Keeps the parameter's shown value in the settings (not checked against the range; it
    // is not put in force).
    void defaut_Click(const QString &name);
    void toutesvaleursdefaut_Click();
    void ComboBoxMETHOD_DERIVChange();
    void ComboBoxNCHEB_DERIVChange();
    void cmdExitClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ParameterControls {
        QString Name;
        int Index = -1; // in ComputingParameterNames
        double Low = 0, High = 0;
        QGroupBox *Group = nullptr;
        QToolButton *Reinitialiser = nullptr;
        QToolButton *Defaut = nullptr;
        QLineEdit *Edit = nullptr; // none for the method and the degree
    };

    void FormCreate();
    ParameterControls *controlsOf(const QString &name);
    ParameterControls *controlsOf(const QLineEdit *edit);
    double current(int index) const;
    void setCurrent(int index, double value);
    void showCaption(ParameterControls &c, bool bold);
    void showMethodTexts();
    void fillDegrees();
    bool filterHelpKey(QTextEdit *help, int key);

    std::vector<ParameterControls> params_; // in the window's order
    std::vector<QTextEdit *> helps_;
    QTextEdit *stepChebychev_ = nullptr, *stepRidder_ = nullptr;
    QTextEdit *methodChebychev_ = nullptr, *methodRidder_ = nullptr;
    bool closing_ = false;
};

// The window while it exists.
TFparametres *&FparametresRef();

} // namespace jorvane
