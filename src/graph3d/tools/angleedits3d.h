#pragma once
// Angles typed and stepped in degrees. Each angle has an edit showing "%.4g" of its degrees
// followed by " °" and a pair of arrows beside it; the angle itself is kept in radians. The
// domain, viewpoint and light dialogs of the 3D window and its labels window each keep a set
// of these pairs: one code serves them all, what differs between them is data
// (TAngleEditRules) and what they do after a change is given as hooks (TAngleEditHooks).
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace jorvane {

class TUpDown;

// Which angle a pair edits. Teta, Phi and Psi are the form's own angles; a Free angle lives
// elsewhere (the labels window's angles live in the 3D window) and is read and written through
// the functions given with its pair.
enum class TAngleKind { Teta, Phi, Psi, Free };

// How the teta setter brings an angle into [0, pi].
enum class TTetaFold {
    // Past pi (with a margin of a millionth) or below 0 the angle is reflected and phi and psi
    // turn by a half turn, the teta steps changing direction: 200° is 160°.
    Reflect,
    // The same from pi itself, and the turn only once the form is shown.
    ReflectOnceShown,
    // A half turn is taken off or added, phi never turns: 181° is 1°.
    HalfTurn,
};

// How an angle becomes whole tenths of a degree before it is compared with a typed value or
// stepped.
enum class TAngleTenths {
    Truncated,      // trunc((a + 0.000005) * 1800 / pi)
    Rounded,        // the same value rounded, halves to even
    RoundedDegrees, // round(degrees * 10), halves to even
};

// What a form does after an angle changed, in the order its rules list them.
enum class TAngleFollowUp {
    ShowPhiPsi, // after a change of teta: phi and psi shown again (the setter may have turned them)
    PoleRule,
    ReinitButton, // hook: the state of the form's reset button
    LiveUpdate,   // hook: the 3D window follows
    RepaintEdit,
    RepaintAll,
    Arm,       // the handlers act again
    ReadAgain, // the edit is read again (which runs the follow-ups of a typed change)
};

enum class TAngleEnter {
    Read,            // the edit is read, the form stays open
    ReadThenOk,      // the edit is read, then the form's Ok command
    ReadThenOkLive,  // the same, then the live update
    Swallowed,       // nothing
};

struct TAngleEditRules {
    TTetaFold TetaFold = TTetaFold::Reflect;
    // Indexed by TAngleKind.
    std::array<TAngleTenths, 4> ComparedTenths{};
    std::array<TAngleTenths, 4> SteppedTenths{};
    std::array<int, 4> Steps{10, 10, 10, 10}; // tenths of a degree
    bool TetaStepSigned = false;              // the teta step follows TetaStepSign
    std::array<int, 4> UpDownMin{-32000, -32000, -32000, -32000};
    std::array<int, 4> UpDownMax{32000, 32000, 32000, 32000};
    bool PoleRuleAtShow = true;
    TAngleEnter Enter = TAngleEnter::Read;
    bool ExitWritesZero = true;     // an emptied edit left counts as 0
    bool RepaintAfterExit = false;  // the edit repainted whenever it is left
    bool FollowUpsAfterInvalid = true; // a text that is no number still runs the follow-ups
    std::vector<TAngleFollowUp> AfterTypedChange;
    std::vector<TAngleFollowUp> AfterStep;
};

// The members of the family.
TAngleEditRules DomainAngleEditRules();
TAngleEditRules ViewPointAngleEditRules();
TAngleEditRules LightAngleEditRules();
TAngleEditRules LabelsAngleEditRules();

struct TAngleEditHooks {
    std::function<void()> UpdateReinitButton;
    std::function<void()> LiveUpdate;
    std::function<void()> OkCommand;
    // Replaces the plain pole rule (the light form also weighs its "Active" box).
    std::function<void()> PoleRule;
};

// ---- The rules on their own
// "%.4g" of the degrees, a blank and the degree sign.
QString AngleDisplayText(float radians);
// The angle in whole tenths of a degree, as a double (a typed or stored value never overflows).
double AngleToTenths(float radians, TAngleTenths rule);
// n tenths of a degree in radians, as a single.
float TenthsToAngle(double tenths);
// The phi and psi setters: into [0, 2pi], near 0 made 0, near 2pi made the single 2pi.
float FoldPhiAngle(float x);
// The teta setters. turned: phi and psi turn by a half turn and the step sign changes (an
// odd number of reflections); never for HalfTurn.
float FoldTetaAngle(float x, TTetaFold fold, bool &turned);

class TAngleEdits;
// What the Ok buttons of the dialogs read: an edit still showing its stored angle (four digits
// of it) is not read again, which would round the angle to the digits shown; an edited one is.
void ReadAngleIfEdited(TAngleEdits &edits, QLineEdit *edit);

// The angle pairs of one form and its handlers.
class TAngleEdits : public QObject {
    Q_OBJECT
public:
    explicit TAngleEdits(const TAngleEditRules &rules, const TAngleEditHooks &hooks = {},
                         QObject *parent = nullptr);

    const TAngleEditRules Rules;
    TAngleEditHooks Hooks;

    // The form's angles in radians, written only through the setters.
    float TetaAngle = 0;
    float PhiAngle = 0;
    float PsiAngle = 0;
    // False while the form writes into its edits, so that their change events do nothing.
    bool EditsLive = false;
    // The factor of the teta step, negated whenever the teta setter reflects the angle.
    int TetaStepSign = 1;
    // The viewpoint form's teta setter turns phi and psi only once the form is shown.
    bool Shown = false;
    // A window whose other edits share one live flag passes it here.
    void ShareEditsLive(bool *flag) { live_ = flag ? flag : &EditsLive; }
    bool Live() const { return *live_; }

    // The form's pairs, named EditTeta / UpDownTeta, EditPhi / UpDownPhi, EditPsi / UpDownPsi.
    QLineEdit *EditTeta = nullptr;
    QLineEdit *EditPhi = nullptr;
    QLineEdit *EditPsi = nullptr;
    TUpDown *UpDownTeta = nullptr;
    TUpDown *UpDownPhi = nullptr;
    TUpDown *UpDownPsi = nullptr;

    // Makes the edit and its arrows of one of the form's angles on parent (placed by the
    // caller) and binds them.
    void MakePair(TAngleKind kind, QWidget *parent);
    // Binds a pair made elsewhere; a Free pair reads and writes its angle through get and set
    // (the setter folding it as it sees fit).
    void AddPair(QLineEdit *edit, TUpDown *upDown, TAngleKind kind,
                 std::function<float()> get = {}, std::function<void(float)> set = {});

    void SetTetaAngle(float x);
    void SetPhiAngle(float x);
    void SetPsiAngle(float x);

    // The handlers.
    void EditAngleChange(QLineEdit *edit);
    void EditAngleExit(QLineEdit *edit);
    // Key filter of an edit; true when the key is cancelled.
    bool EditAngleKey(QLineEdit *edit, QKeyEvent *event);
    void UpDownAngleChangingEx(TUpDown *upDown, bool up);
    void EditAngleKeyUpDown(QLineEdit *edit, int key);

    // Writes the display text of the edit's angle (only when it differs), the caret at
    // caret, held before the suffix (-1: just before it).
    void ShowAngle(QLineEdit *edit, int caret = -1);
    // The show handler's share: every edit but except shows its angle, then the pole rule when
    // the rules say so.
    void ShowAngles(QLineEdit *except = nullptr);
    // Phi's edit and arrows enabled exactly when teta is at neither pole.
    void ApplyPoleRule();
    bool AtPole() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TPair {
        QLineEdit *Edit = nullptr;
        TUpDown *UpDown = nullptr;
        TAngleKind Kind = TAngleKind::Free;
        std::function<float()> Get;
        std::function<void(float)> Set;
    };
    const TPair *pairOf(const QObject *o) const;
    float angleOf(const TPair &p) const;
    void setAngleOf(const TPair &p, float x);
    void runFollowUps(const TPair &p, const std::vector<TAngleFollowUp> &list);

    std::vector<TPair> pairs_;
    bool *live_ = &EditsLive;
};

} // namespace jorvane
