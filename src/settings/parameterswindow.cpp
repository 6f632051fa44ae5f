/*
 * Builds and runs a tabbed window in which the accuracy settings of the numerical algorithms are
 * viewed, changed, reset and kept as defaults. The specs table drives it: the constructor turns
 * each row into a group with help text, an input and two buttons, and stores them in params_.
 * Three sets of values are involved: those in force in precisionParams(), those in
 * StoredParameters() and the design values in DesignParameters. A change in an edit or a list
 * takes effect at once, but reaches the settings only through the "par défaut" buttons. FormCreate
 * has to run after the controls exist, and UpdateParametersDisplay carries the values in force
 * back to the window.
 */
#include "settings/parameterswindow.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "common/program/dialogs.h"
#include "common/text/numberformat.h"
#include "controls/entries/entrykeys.h"
#include "documents/documentblocks.h"
#include "numerics/precision.h"
#include "platform/settingsstore.h"
#include "values/evalstate.h"
#include "values/numbertext.h"

namespace jorvane {

namespace {

// Accepted ranges of the edits, bounds included.
constexpr double PrecisionLow = 9.9999999999999e-13;
// This bound and the others sit a hair outside the round value they stand for, so that a typed
// limit passes the comparison whatever its rounding: 1E-11 is above 9.9999999999999e-12 and is
// accepted, 9E-12 is not.
constexpr double IntegralLow = 9.9999999999999e-12;
// Shared upper bound of the precisions: 0.1 is accepted, 0.11 is refused.
constexpr double PrecisionHigh = 0.100000000000001;
constexpr double StepLow = 9.9999999999999e-31;
constexpr double StepHigh = 1.00000000000001e30;

// The degrees the list offers: the list's item i is the degree i + FirstListedDegree.
constexpr int FirstListedDegree = 5;
// With FirstListedDegree this gives the degrees 5 to 30, since the last item, 25, is 25 + 5.
constexpr int ListedDegrees = 26;

const QColor CaptionColor(0, 0, 255);
const QColor HelpBackground(224, 224, 224); // the colour 14737632

// One row of the window. Name must be one that ComputingParameterIndex knows, because the index it
// gives is used without a further check. Tab is a position in tabCaptions. A row with HelpRidder
// gets two help texts, and the constructor has room for just two such rows, METHOD_DERIV and one
// other.
struct ParameterSpec {
    const char *Name;
    int Tab;
    double Low, High; // unused for the two lists
    const char *Help;
    const char *HelpRidder; // the derivative's second text, shown with Ridder's method
};

// In the window's order.
const ParameterSpec specs[] = {
    {"STEP_DERIV", 0, StepLow, StepHigh,
     "Demi-longueur de l'intervalle, centré sur le point de dérivation, sur lequel la fonction "
     "est approchée par un polynôme de Chebychev. Il est réduit tant que l'approximation n'est "
     "pas assez précise.",
     "Premier pas de la méthode de Ridder : écart initial autour du point de dérivation des "
     "différences finies, réduit ensuite à chaque étape de l'extrapolation."},
    {"METHOD_DERIV", 0, 0, 0,
     "Méthode de calcul des dérivées (deriv, tangentef) : la dérivée est celle du polynôme de "
     "Chebychev qui approche la fonction autour du point.",
     "Méthode de calcul des dérivées (deriv, tangentef) : extrapolation de Ridder des "
     "différences finies, arrêtée à la précision relative PREC_DERIV."},
    {"NCHEB_DERIV", 0, 0, 0,
     "Degré maximal du polynôme de Chebychev qui approche la fonction autour du point de "
     "dérivation.",
     nullptr},
    {"PREC_DERIV", 0, PrecisionLow, PrecisionHigh,
     "Précision relative des dérivées calculées par la méthode de Ridder (absolue lorsque la "
     "dérivée est nulle).",
     nullptr},
    {"PREC_INTEG", 1, IntegralLow, PrecisionHigh,
     "Précision relative des intégrales calculées par integ, integpro et integexpert (absolue "
     "lorsque l'intégrale est proche de 0).",
     nullptr},
    {"PREC_INTEG_GRAPH", 1, IntegralLow, PrecisionHigh,
     "Précision des mêmes intégrales lorsqu'une fonction tracée dans un graphique appelle integ "
     "ou integexpert : plus faible, pour que le tracé reste rapide.",
     nullptr},
    {"PREC_INTEGMINF_NOINF", 2, IntegralLow, PrecisionHigh,
     "integminf : précision relative de la partie finie de l'intégrale, de c à b.", nullptr},
    {"PREC_INTEGMINF_MINF", 2, IntegralLow, PrecisionHigh,
     "integminf : précision relative de la partie de moins l'infini à c.", nullptr},
    {"PREC_INTEGPINF_NOINF", 3, IntegralLow, PrecisionHigh,
     "integpinf : précision relative de la partie finie de l'intégrale, de a à c.", nullptr},
    {"PREC_INTEGPINF_PINF", 3, IntegralLow, PrecisionHigh,
     "integpinf : précision relative de la partie de c à plus l'infini.", nullptr},
    {"PREC_INTEGINFINF_NOINF", 4, IntegralLow, PrecisionHigh,
     "integinfinf : précision relative de la partie finie de l'intégrale, de a à b.", nullptr},
    {"PREC_INTEGINFINF_MINF", 4, IntegralLow, PrecisionHigh,
     "integinfinf : précision relative de la partie de moins l'infini à a.", nullptr},
    {"PREC_INTEGINFINF_PINF", 4, IntegralLow, PrecisionHigh,
     "integinfinf : précision relative de la partie de b à plus l'infini.", nullptr},
    {"PREC_CONVOL_NOINF", 5, IntegralLow, PrecisionHigh,
     "convol : précision relative de la partie finie du produit de convolution, de a à b.",
     nullptr},
    {"PREC_CONVOL_MINF", 5, IntegralLow, PrecisionHigh,
     "convol : précision relative de la partie de moins l'infini à a.", nullptr},
    {"PREC_CONVOL_PINF", 5, IntegralLow, PrecisionHigh,
     "convol : précision relative de la partie de b à plus l'infini.", nullptr},
    {"PREC_FINVERSE", 6, PrecisionLow, PrecisionHigh,
     "Précision absolue de la recherche de l'antécédent (finverse) et du zéro (solZero) d'une "
     "fonction ; 1.2E-15 y est ajouté.",
     nullptr},
    {"PREC_IGAMMA", 7, PrecisionLow, PrecisionHigh,
     "Précision relative de la fonction gamma incomplète et des fonctions qui l'utilisent : "
     "igamma, erf, pchi2, cPoisson.",
     nullptr},
    {"PREC_IBETA", 8, PrecisionLow, PrecisionHigh,
     "Précision relative de la fonction bêta incomplète et des fonctions qui l'utilisent : "
     "ibeta, dpbc, pStudent, pFdistrib.",
     nullptr},
    {"PREC_SI_CI", 9, PrecisionLow, PrecisionHigh,
     "Précision relative du sinus intégral Si et du cosinus intégral Ci.", nullptr},
    {"PREC_EI", 10, PrecisionLow, PrecisionHigh,
     "Précision relative des exponentielles intégrales Ei, PPEi et En.", nullptr},
    {"PREC_SCFRESNEL", 11, PrecisionLow, PrecisionHigh,
     "Précision relative des intégrales de Fresnel SFresnel et CFresnel.", nullptr},
    {"PREC_BESSEL", 12, PrecisionLow, PrecisionHigh,
     "Précision relative des fonctions de Bessel Jnu, Ynu, Inu, Knu, des fonctions de Bessel "
     "sphériques sJn, sYn et des fonctions d'Airy Ai, Bi.",
     nullptr},
    {"PREC_SOMME", 13, 0, PrecisionHigh,
     "somme : avec 0, tous les termes sont ajoutés, du premier indice au dernier ; sinon la "
     "somme s'arrête lorsqu'un terme ne la change plus qu'à cette précision relative près.",
     nullptr},
    {"PREC_PRODUIT", 13, 0, PrecisionHigh,
     "produit : avec 0, tous les facteurs sont multipliés, du premier indice au dernier ; "
     "sinon le produit s'arrête lorsqu'un facteur ne le change plus qu'à cette précision "
     "relative près.",
     nullptr},
    {"PREC_HYPERGEOM", 15, PrecisionLow, PrecisionHigh,
     "Précision relative des fonctions hypergéométriques hypergeom11 et hypergeom21.", nullptr},
};

// The position of a caption is the Tab number used in specs, here 0 to 15. Inserting or moving a
// caption means renumbering the rows after it and EllipticTab.
const char *const tabCaptions[] = {
    "deriv, tangentef",
    "integ, integpro, integexpert",
    "integminf",
    "integpinf",
    "integinfinf",
    "convol",
    "finverse, solZero",
    "igamma, erf, pchi2, cPoisson",
    "ibeta, dpbc, pStudent, pFdistrib",
    "Si, Ci",
    "Ei, PPEi, En",
    "SFresnel, CFresnel",
    "Jnu, Ynu, Inu, Knu, sJn, sYn, Ai, Bi",
    "somme, produit",
    "Intégrales et fonctions élliptiques",
    "hypergeom11, hypergeom21",
};
// No row of specs uses this tab; its page holds only the explanatory label.
constexpr int EllipticTab = 14;

const char *const ellipticText =
    "La précision des intégrales et des fonctions elliptiques n'est pas un paramètre : elle est "
    "fixée pour que leurs résultats aient 14 chiffres significatifs.";

// These three names select the special cases in the code below, so they must match the spelling in
// specs exactly. A row with any other name gets a plain edit.
const QString MethodName = QStringLiteral("METHOD_DERIV");
const QString DegreeName = QStringLiteral("NCHEB_DERIV");
// The group of this parameter is built but never shown. It is left out when deciding whether
// anything differs from the design values, yet the two buttons acting on all parameters still
// handle it.
const QString HiddenName = QStringLiteral("PREC_DERIV");

// Read anew at each parse, so that a change of the complex unit in evalState() is followed.
QString unitText()
{
    return evalState().ComplexNumberString;
}

// The real part of a typed number; false when the text is blank or not a finite number.
bool parseTyped(const QString &text, double &value)
{
    // value is assigned before the checks, so it means something only when the result is true;
    // callers test the result first. The finite check keeps infinities and NaN out of the range
    // comparisons and of the stored values.
    bool ok = false;
    value = StrToNumberVariant(text, unitText(), ok).Real;
    return ok && !text.trimmed().isEmpty() && std::isfinite(value);
}

// text is UTF-8 and the parent owns the new widget. The height is fixed so that groups with short
// and long texts line up; longer texts scroll.
QTextEdit *newHelp(const QString &objectName, const char *text, QWidget *parent)
{
    auto *help = new QTextEdit(parent);
    help->setObjectName(objectName);
    help->setReadOnly(true);
    // Has to follow setReadOnly, which replaces the interaction flags and would drop selection by
    // keyboard.
    help->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    help->setPlainText(QString::fromUtf8(text));
    help->setFixedHeight(74);
    help->setMinimumWidth(400);
    help->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return help;
}

// Because the button takes no focus, clicking it does not make the edit lose its own, and
// Edit_OnExit does not run first. That is why defaut_Click parses the text of the edit itself.
QToolButton *newSpeedButton(const QString &objectName, const QString &caption, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::NoFocus); // like a speed button: the edit keeps the focus
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

} // namespace

TFparametres::TFparametres(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Fparametres"));
    setWindowTitle(QStringLiteral("Paramètres des algorithmes"));
    setAttribute(Qt::WA_QuitOnClose, false); // closing it only hides it

    auto *outer = new QVBoxLayout(this);
    // The window follows the size its contents ask for, so it adapts when showMethodTexts hides or
    // shows a group, while the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize); // a single, fixed border
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(PageControl1);

    // All pages are made before the rows are read, since a row reaches its page and layout by its
    // Tab number.
    std::vector<QVBoxLayout *> pages;
    for (const char *caption : tabCaptions) {
        auto *page = new QWidget(PageControl1);
        auto *layout = new QVBoxLayout(page);
        pages.push_back(layout);
        PageControl1->addTab(page, QString::fromUtf8(caption));
    }
    auto *elliptic = new QLabel(QString::fromUtf8(ellipticText), PageControl1->widget(EllipticTab));
    elliptic->setObjectName(QStringLiteral("LabelELLIPTIQUE"));
    elliptic->setWordWrap(true);
    pages[EllipticTab]->addWidget(elliptic);

    // Only the captions are bold: the controls inside keep the plain font.
    QFont plain = font();
    plain.setBold(false);
    // c is a local copy that joins params_ only at the end of the pass, so every pointer in it
    // must be set before that.
    for (const ParameterSpec &s : specs) {
        ParameterControls c;
        c.Name = QString::fromLatin1(s.Name);
        c.Index = ComputingParameterIndex(c.Name);
        c.Low = s.Low;
        c.High = s.High;
        QWidget *page = PageControl1->widget(s.Tab);
        c.Group = new QGroupBox(c.Name, page);
        c.Group->setObjectName(QStringLiteral("GroupBox") + c.Name);
        QPalette pal = c.Group->palette();
        pal.setColor(QPalette::WindowText, CaptionColor);
        c.Group->setPalette(pal);
        auto *grid = new QGridLayout(c.Group);
        QWidget *box = c.Group;
        if (s.HelpRidder) {
            QTextEdit *cheb = newHelp(QStringLiteral("RichEdit") + c.Name +
                                          QStringLiteral("Chebychev"),
                                      s.Help, box);
            QTextEdit *ridder =
                newHelp(QStringLiteral("RichEdit") + c.Name + QStringLiteral("Ridder"),
                        s.HelpRidder, box);
            // Both texts occupy the same grid cell; showMethodTexts leaves just one of them
            // visible.
            grid->addWidget(cheb, 0, 0, 2, 1);
            grid->addWidget(ridder, 0, 0, 2, 1);
            helps_.push_back(cheb);
            helps_.push_back(ridder);
            (c.Name == MethodName ? methodChebychev_ : stepChebychev_) = cheb;
            (c.Name == MethodName ? methodRidder_ : stepRidder_) = ridder;
        } else {
            QTextEdit *help = newHelp(QStringLiteral("RichEdit") + c.Name, s.Help, box);
            grid->addWidget(help, 0, 0, 2, 1);
            helps_.push_back(help);
        }
        QWidget *input = nullptr;
        if (c.Name == MethodName) {
            ComboBoxMETHOD_DERIV = new QComboBox(box);
            ComboBoxMETHOD_DERIV->setObjectName(QStringLiteral("ComboBoxMETHOD_DERIV"));
            // The position of an item is the value of METHOD_DERIV: 0 for Chebychev, 1 for Ridder.
            // Reordering the items would change the meaning of saved settings.
            ComboBoxMETHOD_DERIV->addItems({QStringLiteral("Chebychev"), QStringLiteral("Ridder")});
            connect(ComboBoxMETHOD_DERIV, &QComboBox::currentIndexChanged, this,
                    &TFparametres::ComboBoxMETHOD_DERIVChange);
            input = ComboBoxMETHOD_DERIV;
        } else if (c.Name == DegreeName) {
            ComboBoxNCHEB_DERIV = new QComboBox(box);
            ComboBoxNCHEB_DERIV->setObjectName(QStringLiteral("ComboBoxNCHEB_DERIV"));
            connect(ComboBoxNCHEB_DERIV, &QComboBox::currentIndexChanged, this,
                    &TFparametres::ComboBoxNCHEB_DERIVChange);
            input = ComboBoxNCHEB_DERIV;
        } else {
            c.Edit = new QLineEdit(box);
            c.Edit->setObjectName(QStringLiteral("Edit") + c.Name);
            // Enter, leaving the edit and mouse clicks are handled in eventFilter rather than by
            // signals, as it can tell why the focus was lost.
            c.Edit->installEventFilter(this);
            input = c.Edit;
        }
        input->setMinimumWidth(170);
        grid->addWidget(input, 0, 1, 1, 2);
        c.Reinitialiser = newSpeedButton(QStringLiteral("reinitialiser") + c.Name,
                                         QStringLiteral("Réinitialiser"), box);
        c.Defaut = newSpeedButton(QStringLiteral("defaut") + c.Name,
                                  QStringLiteral("Valeur par défaut ?"), box);
        // There is nothing to keep until the value is changed or the edit is clicked.
        c.Defaut->setEnabled(false);
        grid->addWidget(c.Reinitialiser, 1, 1);
        grid->addWidget(c.Defaut, 1, 2);
        // The handlers capture the name and look the row up when clicked; a pointer to c would
        // dangle after this pass, and one into params_ could be invalidated as the vector grows.
        const QString name = c.Name;
        connect(c.Reinitialiser, &QToolButton::clicked, this, [this, name] {
            reinitialiser_Click(name);
        });
        connect(c.Defaut, &QToolButton::clicked, this, [this, name] { defaut_Click(name); });
        // Runs once all the children exist. Giving each an explicit weight stops it from
        // inheriting the bold font set on the group just below, and later changes of the caption's
        // weight.
        for (QWidget *w : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            w->setFont(plain);
        QFont bold = font();
        bold.setBold(true);
        c.Group->setFont(bold);
        pages[size_t(s.Tab)]->addWidget(c.Group);
        if (c.Name == HiddenName)
            c.Group->hide();
        params_.push_back(c);
    }
    // The stretch comes after the last group of each page and keeps the groups together at the
    // top.
    for (QVBoxLayout *layout : pages)
        layout->addStretch(1);
    for (QTextEdit *help : helps_)
        help->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    tousparametresdefaut =
        new QPushButton(QStringLiteral("Tous les paramètres actuels par défaut ?"), this);
    tousparametresdefaut->setObjectName(QStringLiteral("tousparametresdefaut"));
    tousparametresdefaut->setEnabled(false);
    reinitialisertous = new QPushButton(QStringLiteral("Réinitialiser tous les paramètres ?"), this);
    reinitialisertous->setObjectName(QStringLiteral("reinitialisertous"));
    reinitialisertous->setEnabled(false);
    cmdExit = new QPushButton(this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdExit->setToolTip(QStringLiteral("Fermer cette fenêtre (Ctrl+F)"));
    buttons->addWidget(tousparametresdefaut);
    buttons->addWidget(reinitialisertous);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    connect(tousparametresdefaut, &QPushButton::clicked, this,
            &TFparametres::toutesvaleursdefaut_Click);
    connect(reinitialisertous, &QPushButton::clicked, this, &TFparametres::reinitialisertous_Click);
    connect(cmdExit, &QPushButton::clicked, this, &TFparametres::cmdExitClick);
    TBItemExit = new QAction(this);
    TBItemExit->setObjectName(QStringLiteral("TBItemExit"));
    TBItemExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    TBItemExit->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action belongs to a widget, here the window itself.
    addAction(TBItemExit);
    connect(TBItemExit, &QAction::triggered, this, &TFparametres::cmdExitClick);

    // Needs the help texts, both lists and params_ complete, as it colours the first and fills the
    // others.
    FormCreate();
    // A document that replaced the parameters shows them here.
    SetComputingParametersRestoredNotifier([this] { UpdateParametersDisplay(); });
}

// The notifier captures this and must not outlive the window. The global pointer is cleared only
// when it designates this window, so that another one registered meanwhile is kept. closing_ makes
// eventFilter ignore events that still arrive during destruction.
TFparametres::~TFparametres()
{
    closing_ = true;
    SetComputingParametersRestoredNotifier(nullptr);
    if (FparametresRef() == this)
        FparametresRef() = nullptr;
}

// The design values are taken from a default-constructed PrecisionParams, so they follow its
// initialisers. They must be ready before the display is updated, because IsToBeReinitialized
// compares against them.
void TFparametres::FormCreate()
{
    FixRichEditColors();
    PageControl1->setCurrentIndex(0);
    StoredParameters().fill(0.0);
    const PrecisionParams design;
    for (int i = 0; i < ComputingParameterCount; ++i)
        DesignParameters[size_t(i)] = ComputingParameterValue(design, i);
    // Every stored value that is valid is put in force, any other gives the design value.
    LoadComputingParameters();
    UpdateParametersDisplay();
}

// Reads the live record each time instead of a copy, so the window cannot show a stale value. The
// method and the degree also pass through here as doubles.
double TFparametres::current(int index) const
{
    return ComputingParameterValue(precisionParams(), index);
}

void TFparametres::setCurrent(int index, double value)
{
    SetComputingParameterValue(precisionParams(), index, value);
}

// The pointer stays valid because params_ grows only in the constructor. An unknown name gives
// null, which callers test.
TFparametres::ParameterControls *TFparametres::controlsOf(const QString &name)
{
    for (ParameterControls &c : params_)
        if (c.Name == name)
            return &c;
    return nullptr;
}

// edit must not be null: the rows with a list have no edit and would match it.
TFparametres::ParameterControls *TFparametres::controlsOf(const QLineEdit *edit)
{
    for (ParameterControls &c : params_)
        if (c.Edit == edit)
            return &c;
    return nullptr;
}

// The title shows the value in force, for example "NCHEB_DERIV=12". Bold marks a value kept as
// default, plain one that was changed or reset since.
void TFparametres::showCaption(ParameterControls &c, bool bold)
{
    const double v = current(c.Index);
    const QString value = c.Edit ? FormatGeneral(v) : QString::number(int(v));
    c.Group->setTitle(c.Name + QLatin1Char('=') + value);
    QFont f = c.Group->font();
    f.setBold(bold);
    c.Group->setFont(f);
}

// The degree only matters for the Chebychev method, so its whole group disappears with Ridder's.
void TFparametres::showMethodTexts()
{
    const bool ridder = precisionParams().METHOD_DERIV != 0;
    methodChebychev_->setVisible(!ridder);
    stepChebychev_->setVisible(!ridder);
    methodRidder_->setVisible(ridder);
    stepRidder_->setVisible(ridder);
    if (ParameterControls *degree = controlsOf(DegreeName))
        degree->Group->setVisible(!ridder);
}

void TFparametres::fillDegrees()
{
    // Without the block, adding the first item would select it, and ComboBoxNCHEB_DERIVChange
    // would put degree 5 in force in place of the current one.
    const QSignalBlocker block(ComboBoxNCHEB_DERIV);
    ComboBoxNCHEB_DERIV->clear();
    for (int i = 0; i < ListedDegrees; ++i)
        ComboBoxNCHEB_DERIV->addItem(QStringLiteral("degré ") +
                                     QString::number(i + FirstListedDegree));
    // A degree the list does not offer (a stored 2 to 4) leaves it without a selection.
    const int item = precisionParams().NCHEB_DERIV - FirstListedDegree;
    // Degree 12 selects item 7; degree 3 gives -2 and so no selection, which
    // ComboBoxNCHEB_DERIVChange ignores and the "par défaut" handlers replace by the degree in
    // force.
    ComboBoxNCHEB_DERIV->setCurrentIndex(item >= 0 && item < ListedDegrees ? item : -1);
}

// Text typed but not yet entered is overwritten, and StoredParameters() takes over the values in
// force. The captions get new values but keep their weight.
void TFparametres::UpdateParametersDisplay()
{
    IsToBeReinitialized();
    for (int i = 0; i < ComputingParameterCount; ++i)
        StoredParameters()[size_t(i)] = current(i);
    for (ParameterControls &c : params_)
        if (c.Edit)
            c.Edit->setText(FormatGeneral(current(c.Index)));
    {
        const QSignalBlocker block(ComboBoxMETHOD_DERIV);
        ComboBoxMETHOD_DERIV->setCurrentIndex(precisionParams().METHOD_DERIV);
    }
    showMethodTexts();
    fillDegrees();
    for (ParameterControls &c : params_)
        showCaption(c, c.Group->font().bold());
}

// The comparison is exact, which suits values copied from DesignParameters: a reset parameter
// equals its design value to the last bit.
void TFparametres::IsToBeReinitialized()
{
    bool differs = false;
    for (const ParameterControls &c : params_)
        if (c.Name != HiddenName && current(c.Index) != DesignParameters[size_t(c.Index)])
            differs = true;
    reinitialisertous->setEnabled(differs);
}

void TFparametres::FixRichEditColors()
{
    for (QTextEdit *help : helps_) {
        QPalette pal = help->palette();
        pal.setColor(QPalette::Base, HelpBackground);
        pal.setColor(QPalette::Text, Qt::black);
        pal.setColor(QPalette::WindowText, Qt::black); // the border
        help->setPalette(pal);
        help->setFrameStyle(QFrame::Box | QFrame::Plain);
        help->setLineWidth(1);
    }
}

// Reached by Enter or when the focus leaves the edit. An accepted value is in force at once but is
// not saved; its caption turns plain and its own button can then keep it.
void TFparametres::Edit_OnExit(QLineEdit *edit)
{
    ParameterControls *c = controlsOf(edit);
    if (!c)
        return;
    double v = 0;
    const double now = current(c->Index);
    // Typing 0.5 for PREC_INTEG exceeds PrecisionHigh and is undone below, while 1E-6 is taken.
    // The test against the value in force keeps a mere pass through the edit from turning a bold
    // caption plain.
    if (parseTyped(edit->text(), v) && v >= c->Low && v <= c->High && v != now) {
        setCurrent(c->Index, v);
        showCaption(*c, false);
        c->Defaut->setEnabled(true);
        c->Reinitialiser->setEnabled(v != DesignParameters[size_t(c->Index)]);
    }
    // A wrong entry simply gives the value in force back.
    edit->setText(FormatGeneral(current(c->Index)));
    // setText has replaced the text; the cursor goes to its end with nothing selected.
    edit->end(false);
    IsToBeReinitialized();
    tousparametresdefaut->setEnabled(true);
}

// A click is enough to enable saving, so that text being typed can be kept before the edit is
// left.
void TFparametres::Edit_OnClick(QLineEdit *edit)
{
    if (ParameterControls *c = controlsOf(edit)) {
        c->Defaut->setEnabled(true);
        tousparametresdefaut->setEnabled(true);
    }
}

// Puts the design value in force, in StoredParameters() and in the control, but calls no save: the
// caption turns plain and the Defaut button is enabled for that.
void TFparametres::reinitialiser_Click(const QString &name)
{
    ParameterControls *c = controlsOf(name);
    if (!c)
        return;
    const double design = DesignParameters[size_t(c->Index)];
    setCurrent(c->Index, design);
    StoredParameters()[size_t(c->Index)] = design;
    if (c->Edit) {
        c->Edit->setText(FormatGeneral(design));
    } else if (name == MethodName) {
        const QSignalBlocker block(ComboBoxMETHOD_DERIV);
        ComboBoxMETHOD_DERIV->setCurrentIndex(int(design));
        // The texts follow the method back, so that the degree can be chosen again.
        showMethodTexts();
    } else {
        const QSignalBlocker block(ComboBoxNCHEB_DERIV);
        // The inverse of the list's numbering: a design degree of 10 would select item 5.
        ComboBoxNCHEB_DERIV->setCurrentIndex(int(design) - FirstListedDegree);
    }
    showCaption(*c, false);
    c->Defaut->setEnabled(true);
    c->Reinitialiser->setEnabled(false);
    IsToBeReinitialized();
}

// Each reinitialiser_Click ends by recomputing the state of this button, so it may be enabled
// again while later rows still differ; it is disabled for good once the last of them is reset.
void TFparametres::reinitialisertous_Click()
{
    reinitialisertous->setEnabled(false);
    for (ParameterControls &c : params_)
        c.Reinitialiser->setEnabled(false);
    tousparametresdefaut->setEnabled(true);
    for (const ParameterControls &c : params_)
        reinitialiser_Click(c.Name);
}

// Saves what the control shows, which for an edit may be text not yet in force; precisionParams()
// is not changed here.
void TFparametres::defaut_Click(const QString &name)
{
    ParameterControls *c = controlsOf(name);
    if (!c)
        return;
    double v = 0;
    if (c->Edit) {
        // Text that is not a number is not kept.
        if (!parseTyped(c->Edit->text(), v))
            return;
    } else if (name == MethodName) {
        v = ComboBoxMETHOD_DERIV->currentIndex();
    } else {
        // A degree the list does not show (no selection) is kept as it is in force.
        const int item = ComboBoxNCHEB_DERIV->currentIndex();
        v = item >= 0 ? item + FirstListedDegree : current(c->Index);
    }
    // Saving comes first: on failure StoredParameters(), the caption and the button stay as they
    // were, and the user can try again.
    if (!SaveComputingParameter(name, v)) {
        ShowMessageReset(SettingsErrorText());
        return;
    }
    StoredParameters()[size_t(c->Index)] = v;
    QFont f = c->Group->font();
    f.setBold(true);
    c->Group->setFont(f);
    c->Defaut->setEnabled(false);
}

// Gathers the values of all rows in StoredParameters(), then saves them with a single call, so at
// most one error message appears.
void TFparametres::toutesvaleursdefaut_Click()
{
    tousparametresdefaut->setEnabled(false);
    for (ParameterControls &c : params_) {
        c.Defaut->setEnabled(false);
        QFont f = c.Group->font();
        f.setBold(true);
        c.Group->setFont(f);
        // A reference into the array: assigning to it changes the stored set, and an edit whose
        // text does not parse is given back the value already there.
        double &stored = StoredParameters()[size_t(c.Index)];
        if (c.Edit) {
            double v = 0;
            if (parseTyped(c.Edit->text(), v))
                stored = v;
            else
                c.Edit->setText(FormatGeneral(stored));
        } else if (c.Name == MethodName) {
            stored = ComboBoxMETHOD_DERIV->currentIndex();
        } else {
            const int item = ComboBoxNCHEB_DERIV->currentIndex();
            stored = item >= 0 ? item + FirstListedDegree : current(c.Index);
        }
    }
    if (!SaveComputingParameters())
        ShowMessageReset(SettingsErrorText());
}

// The choice takes effect at once, without a save. Index -1 means no selection, and a method
// already in force is ignored so that its caption keeps its weight.
void TFparametres::ComboBoxMETHOD_DERIVChange()
{
    const int method = ComboBoxMETHOD_DERIV->currentIndex();
    ParameterControls *c = controlsOf(MethodName);
    if (method < 0 || method == precisionParams().METHOD_DERIV || !c)
        return;
    precisionParams().METHOD_DERIV = method;
    showCaption(*c, false);
    c->Defaut->setEnabled(true);
    c->Reinitialiser->setEnabled(method != DesignParameters[size_t(c->Index)]);
    showMethodTexts();
    IsToBeReinitialized();
}

void TFparametres::ComboBoxNCHEB_DERIVChange()
{
    const int item = ComboBoxNCHEB_DERIV->currentIndex();
    ParameterControls *c = controlsOf(DegreeName);
    if (item < 0 || !c)
        return;
    // Item 0 is degree 5, item 25 is degree 30.
    const int degree = item + FirstListedDegree;
    if (degree == precisionParams().NCHEB_DERIV)
        return;
    precisionParams().NCHEB_DERIV = degree;
    showCaption(*c, false);
    c->Defaut->setEnabled(true);
    c->Reinitialiser->setEnabled(degree != DesignParameters[size_t(c->Index)]);
    IsToBeReinitialized();
}

// Nothing is saved or undone: changed values remain in force after the window is hidden.
void TFparametres::cmdExitClick()
{
    hide();
}

// True means the key is dropped, since eventFilter returns this result and Qt then does not
// deliver the event.
bool TFparametres::filterHelpKey(QTextEdit *help, int key)
{
    return TextEditDropsKey(*help, key);
}

bool TFparametres::eventFilter(QObject *watched, QEvent *event)
{
    if (closing_)
        return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (edit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            Edit_OnExit(edit);
            // Enter is consumed here, so neither the edit nor its parents act on it as well.
            return true;
        }
        if (auto *help = qobject_cast<QTextEdit *>(watched))
            return filterHelpKey(help, key);
        break;
    }
    case QEvent::FocusOut: {
        // Leaving the edit for another control of the window; not the window losing the
        // focus or a menu opening.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Moving on with Tab enters the value; switching to another application leaves the
        // unfinished text untouched.
        if (edit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Edit_OnExit(edit);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (edit)
            Edit_OnClick(edit);
        break;
    default:
        break;
    }
    // Events not consumed above still reach the watched widget, so the edit does its own focus and
    // mouse handling afterwards.
    return QWidget::eventFilter(watched, event);
}

// Returns a reference so that the pointer can be set and cleared through it. It is null until a
// window is registered and again after that window is destroyed, so test it before use.
TFparametres *&FparametresRef()
{
    static TFparametres *window = nullptr;
    return window;
}

} // namespace jorvane
