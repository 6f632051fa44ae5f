/*
 * Edits the settings of a recorded video sequence in a modal form: recording mode, frame rate,
 * compression quality and compressor. The dialog object copies its settings into the form,
 * FormShow puts them into the controls, and the handlers write changes back to the form's fields.
 * The quality drives the slider, the check box, the label and the compressor controls together,
 * with 100 standing for no compression. The flag Ready is false until the controls are filled and
 * again while a handler sets them, so that the signals this causes are ignored.
 */
#include "graph3d/video/avisaveoptions.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

#include "common/text/numberformat.h"
#include "controls/widgets/updown.h"
#include "platform/avireader.h"
#include "platform/systemhelpers.h"
#include "platform/windowplacement.h"

namespace jorvane {

namespace {

// A group's header: its title in blue and a line after it.
void addVideoOptionsHeader(QWidget *parent, const QString &title, int top)
{
    auto *label = new QLabel(title, parent);
    label->setStyleSheet(QStringLiteral("color: blue;"));
    // The width of the title must be known before the line is placed. The line starts 6 pixels
    // after it and ends at 320 whatever the title: a width of 120 gives 134 + 186.
    label->adjustSize();
    label->setGeometry(8, top, label->width(), 16);
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(14 + label->width(), top + 8, 306 - label->width(), 2);
}

// The "..." picture of the compressor button.
QIcon threeDotsIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Without a pen the squares keep their exact 2 by 2 pixels. They stand at x = 2, 7 and 12.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int i = 0; i < 3; ++i)
        p.drawRect(2 + 5 * i, 11, 2, 2);
    return QIcon(pixmap);
}

} // namespace

TFAviSaveOptionsBox::TFAviSaveOptionsBox(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FAviSaveOptionsBox"));
    setWindowTitle(QStringLiteral("Options de la séquence vidéo"));
    // The frame of every dialog: minimised, a modal dialog would leave its windows disabled with
    // nothing to answer on the screen.
    setWindowFlags(DialogWindowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(326, 292);

    addVideoOptionsHeader(this, QStringLiteral("Mode d'enregistrement"), 6);
    RadioButtonModeAuto = new QRadioButton(QStringLiteral("Automatique"), this);
    RadioButtonModeAuto->setObjectName(QStringLiteral("RadioButtonModeAuto"));
    RadioButtonModeAuto->setGeometry(20, 26, 130, 20);
    RadioButtonModeAuto->setToolTip(
        QStringLiteral("Enregistrement automatique: à chaque modification du graphique, l'image "
                       "correspondante est enregistrée dans la séquence vidéo."));
    RadioButtonModeManual = new QRadioButton(QStringLiteral("Manuel"), this);
    RadioButtonModeManual->setObjectName(QStringLiteral("RadioButtonModeManual"));
    RadioButtonModeManual->setGeometry(170, 26, 130, 20);
    RadioButtonModeManual->setToolTip(
        QStringLiteral("Enregistrement manuel: l'image du graphique n'est enregistrée dans la "
                       "séquence vidéo que lorsque le bouton d'enregistrement de l'image actuelle "
                       "est pressé."));

    addVideoOptionsHeader(this, QStringLiteral("Nombre d'images par seconde"), 56);
    EditFPS = new QLineEdit(this);
    EditFPS->setObjectName(QStringLiteral("EditFPS"));
    EditFPS->setGeometry(20, 76, 40, 22);
    // The filter limits typing to digits and reads the rate on Enter and when the focus leaves.
    EditFPS->installEventFilter(this);
    // The range 5 to 25 is tested again in EditFPSExit, so the two places have to change together.
    UpDownFPS = new TUpDown(EditFPS, 5, 25, this);
    UpDownFPS->setObjectName(QStringLiteral("UpDownFPS"));
    UpDownFPS->setGeometry(60, 76, 16, 22);

    addVideoOptionsHeader(this, QStringLiteral("Qualité de compression"), 108);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setGeometry(14, 128, 220, 28);
    // The slider can reach 0 although SetQuality accepts nothing below 1. TrackBar1Change then
    // moves it back to the quality that is kept.
    TrackBar1->setRange(0, 100);
    TrackBar1->setSingleStep(3);
    TrackBar1->setPageStep(10);
    TrackBar1->setTickInterval(10);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    LabelCompressionQuality = new QLabel(this);
    LabelCompressionQuality->setObjectName(QStringLiteral("LabelCompressionQuality"));
    LabelCompressionQuality->setGeometry(244, 132, 70, 18);
    CheckBoxNoCompression = new QCheckBox(QStringLiteral("Pas de compression"), this);
    CheckBoxNoCompression->setObjectName(QStringLiteral("CheckBoxNoCompression"));
    CheckBoxNoCompression->setGeometry(20, 160, 200, 20);
    CheckBoxNoCompression->setToolTip(QStringLiteral("Pas de compression: trames complètes"));

    addVideoOptionsHeader(this, QStringLiteral("Compresseur"), 190);
    LabelCompresseur = new QLabel(this);
    LabelCompresseur->setObjectName(QStringLiteral("LabelCompresseur"));
    LabelCompresseur->setGeometry(20, 212, 80, 20);
    QFont bold = LabelCompresseur->font();
    bold.setBold(true);
    LabelCompresseur->setFont(bold);
    auto *bar = new QToolBar(this);
    bar->setGeometry(104, 208, 34, 28);
    TBItemCompressorChoice = new QAction(threeDotsIcon(), QStringLiteral("Compresseur"), this);
    TBItemCompressorChoice->setObjectName(QStringLiteral("TBItemCompressorChoice"));
    // The one compressor there is here, offered as the system's list of compressors was.
    auto *compressors = new QMenu(this);
    TBItemCompressorMJPG = compressors->addAction(QStringLiteral("MJPG"));
    TBItemCompressorMJPG->setObjectName(QStringLiteral("TBItemCompressorMJPG"));
    TBItemCompressorChoice->setMenu(compressors);
    bar->addAction(TBItemCompressorChoice);
    // The tool button exists once the action has been added to the bar. The menu opens at the
    // first click, as the action itself has no handler.
    if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(TBItemCompressorChoice)))
        button->setPopupMode(QToolButton::InstantPopup);

    ButtonOk = new QPushButton(QStringLiteral("OK"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setGeometry(150, 254, 75, 25);
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Annuler"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setGeometry(238, 254, 75, 25);

    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] {
        // Ignored while the form is not ready, as the other handlers do.
        if (Ready)
            SetModalResult(mrCancel);
    });
    connect(RadioButtonModeAuto, &QRadioButton::clicked, this, [this] { RadioButtonModeClick(); });
    connect(RadioButtonModeManual, &QRadioButton::clicked, this, [this] { RadioButtonModeClick(); });
    connect(UpDownFPS, &TUpDown::Clicked, this, [this] { EditFPSExit(); });
    // Unlike clicked, valueChanged is also sent when code moves the slider, so its handler depends
    // on Ready to tell the two apart.
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
    connect(CheckBoxNoCompression, &QCheckBox::clicked, this, [this] { CheckBoxNoCompressionClick(); });
    connect(TBItemCompressorMJPG, &QAction::triggered, this,
            [this] { CompressorChosen(MakeFourCC("MJPG")); });
}

QString TFAviSaveOptionsBox::qualityText() const
{
    return FormatInteger(quality_) + QStringLiteral(" ") + QStringLiteral("%");
}

void TFAviSaveOptionsBox::SetQuality(int value)
{
    // A value outside the range is ignored and the former quality stays; it is not cut to the
    // nearest limit.
    if (value >= 1 && value <= 100)
        quality_ = value;
}

void TFAviSaveOptionsBox::showEvent(QShowEvent *event)
{
    // FormShow leaves Ready set, so a later show event does not fill the controls again over the
    // user's changes.
    TModalForm::showEvent(event);
    if (!Ready)
        FormShow();
}

void TFAviSaveOptionsBox::FormShow()
{
    // Ready is still false here, so moving the slider below does not run TrackBar1Change.
    EditFPS->setText(FormatInteger(FPS));
    EditFPS->setCursorPosition(int(EditFPS->text().size()));
    UpDownFPS->SetPosition(FPS, false);
    (ManualFrames ? RadioButtonModeManual : RadioButtonModeAuto)->setChecked(true);
    // Maps a percentage onto the range of the slider. With 0 to 100 the two are equal: 75 gives 0
    // + 75 * 100 / 100 = 75.
    TrackBar1->setValue(int(std::lround(TrackBar1->minimum()
                                        + quality_ * double(TrackBar1->maximum() - TrackBar1->minimum()) / 100)));
    LabelCompressionQuality->setText(qualityText());
    CheckBoxNoCompression->setChecked(quality_ == 100);
    UpdateCompressionControls();
    // Set last, since from here on changes of the controls are taken as the user's.
    Ready = true;
}

bool TFAviSaveOptionsBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditFPS) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                EditFPSExit();
                return true; // the rate is taken, the dialog stays
            }
            // Only digits are typed; Backspace and the moving keys act as usual.
            const QString text = key->text();
            // Keys without printable text pass, which keeps the control shortcuts working. A
            // letter, a sign or a text of several characters is stopped.
            if (!text.isEmpty() && text.at(0).isPrint() && !(text.size() == 1 && text.at(0).isDigit()))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // The event goes on to the form's filter afterwards, so the edit still learns that it
            // lost the focus.
            EditFPSExit();
        }
    }
    return TModalForm::eventFilter(watched, event);
}

void TFAviSaveOptionsBox::EditFPSExit()
{
    // Pasted text does not go through the digit check, so it is read and tested here: 12 is taken,
    // while 40 or text that is no number leaves the former rate.
    bool ok = false;
    const int typed = EditFPS->text().trimmed().toInt(&ok);
    const int v = ok ? typed : FPS;
    if (v >= 5 && v <= 25)
        FPS = v;
    // Written back in every case, so that edit and arrows show the rate in force after a refused
    // entry.
    EditFPS->setText(FormatInteger(FPS));
    EditFPS->setCursorPosition(int(EditFPS->text().size()));
    UpDownFPS->SetPosition(FPS, false);
}

void TFAviSaveOptionsBox::RadioButtonModeClick()
{
    // The two buttons exclude each other, so the state of one is enough.
    if (Ready)
        ManualFrames = !RadioButtonModeAuto->isChecked();
}

void TFAviSaveOptionsBox::TrackBar1Change()
{
    if (!Ready)
        return;
    // Cleared because the calls below set other controls and move the slider, which would enter
    // this method again.
    Ready = false;
    // A refused 0 leaves quality_ unchanged, and UpdateCompressionControls then returns the slider
    // to it.
    SetQuality(int(std::lround(TrackBar1->value() * 100.0 / (TrackBar1->maximum() - TrackBar1->minimum()))));
    LabelCompressionQuality->setText(qualityText());
    CheckBoxNoCompression->setChecked(quality_ == 100);
    UpdateCompressionControls();
    Ready = true;
}

void TFAviSaveOptionsBox::CheckBoxNoCompressionClick()
{
    if (!Ready)
        return;
    Ready = false;
    if (CheckBoxNoCompression->isChecked()) {
        // Full quality and the checked box are one state, so checking moves the slider to its end.
        TrackBar1->setValue(100);
        SetQuality(100);
    } else {
        // Unchecking goes to 99, the highest quality that still compresses. The quality from
        // before the box was checked is not kept.
        if (TrackBar1->value() == 100)
            TrackBar1->setValue(99);
        SetQuality(99);
    }
    LabelCompressionQuality->setText(qualityText());
    UpdateCompressionControls();
    Ready = true;
}

void TFAviSaveOptionsBox::UpdateCompressionControls()
{
    // Callers come here with Ready false, FormShow among them, or true, as CompressorChosen does.
    // The value is put back as found, so that no caller becomes ready too early.
    const bool wasReady = Ready;
    Ready = false;
    TrackBar1->setValue(quality_);
    CheckBoxNoCompression->setChecked(quality_ == 100);
    LabelCompressionQuality->setText(qualityText());
    // At 100 no compressor is in use, so its name and button are greyed.
    LabelCompresseur->setEnabled(quality_ != 100);
    TBItemCompressorChoice->setEnabled(quality_ != 100);
    // The handler in the record is not touched at 100, so its name comes back once the quality
    // falls below that.
    LabelCompresseur->setText(quality_ > 99 ? QStringLiteral("aucun") : FourCCToStr(CompressOptions.fccHandler));
    Ready = wasReady;
}

void TFAviSaveOptionsBox::CompressorChosen(uint32_t handler)
{
    if (!Ready)
        return;
    // As the system's compressor choice did: the record takes the compressor and its quality,
    // which the dialog then shows.
    CompressOptions.fccType = MakeFourCC("vids");
    CompressOptions.fccHandler = handler;
    // The record counts in hundredths of a percent: a quality of 75 is stored as 7500, and 7500 *
    // 0.01 gives 75 again. The rounding is needed because 0.01 has no exact binary form.
    CompressOptions.dwQuality = uint32_t(quality_) * 100;
    SetQuality(int(std::lround(CompressOptions.dwQuality * 0.01)));
    UpdateCompressionControls();
}

void TFAviSaveOptionsBox::ButtonOkClick()
{
    if (!Ready)
        return;
    // The focus may still be in the rate edit, so a typed rate is read before the result is set.
    EditFPSExit();
    SetModalResult(mrOk);
}

bool TAviSaveOptionsDialog::execute()
{
    TExecuteSteps<TFAviSaveOptionsBox> steps;
    steps.MakeForm = [this] {
        auto form = std::make_unique<TFAviSaveOptionsBox>(owner_);
        // A plain pointer to the form while it runs; the ownership goes to the caller with the
        // returned unique_ptr.
        form_ = form.get();
        return form;
    };
    steps.CopyIn = [this](TFAviSaveOptionsBox &form) {
        form.FPS = FPS;
        form.CompressOptions = CompressOptions;
        form.ManualFrames = ManualFrames;
        // Goes through the setter, so a quality out of range leaves the form's own starting value.
        form.SetQuality(Quality);
    };
    steps.CopyBack = [this](TFAviSaveOptionsBox &form, int) {
        FPS = form.FPS;
        CompressOptions = form.CompressOptions;
        ManualFrames = form.ManualFrames;
        Quality = form.Quality();
    };
    // Sets form_ back to null however the function is left, an exception included, so it does not
    // keep pointing at a destroyed form.
    struct Clear {
        TFAviSaveOptionsBox *&form;
        ~Clear() { form = nullptr; }
    } clear{form_};
    return ExecuteModalForm(steps);
}

} // namespace jorvane
