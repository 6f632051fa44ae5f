/*
 * Asks for a JPEG quality and grey scale in a small modal form. Quality and GrayScale hold the
 * state; the edit, the slider and the level list are three views of the same number. A change in
 * one view goes into its field, and Refresh carries it to the other controls, skipping the one in
 * use. Writing to the edit or slider raises its change signal again, so refreshing_ keeps those
 * writes from coming back as user input. execute fills the form, calls Refresh, shows it and
 * copies the results out.
 */
#include "controls/pictures/jpegqualitydialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

namespace jorvane {

namespace {

// A small rose: the sample of what the written picture looks like.
QImage drawRose()
{
    // The same size as the ImageRose label, so the sample is shown uncropped.
    QImage rose(35, 24, QImage::Format_RGB32);
    rose.fill(Qt::white);
    QPainter p(&rose);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 130, 40), 2));
    p.drawLine(QPointF(17.5, 12), QPointF(17.5, 23));
    p.setBrush(QColor(40, 160, 50));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(18, 16, 8, 4));
    p.setBrush(QColor(200, 20, 60));
    // Each petal is the same ellipse turned about (17.5, 8). save and restore keep the turns from
    // adding up: petal 2 stands at 144 degrees, not at 0 + 72 + 144 = 216.
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(17.5, 8);
        p.rotate(72.0 * i);
        p.drawEllipse(QRectF(-3, -7, 6, 7));
        p.restore();
    }
    p.setBrush(QColor(250, 210, 40));
    p.drawEllipse(QRectF(15.5, 6, 4, 4));
    return rose;
}

QImage greyOf(const QImage &picture)
{
    // RGB32 makes each pixel one QRgb, which the cast below relies on. scanLine detaches this
    // copy, so the picture passed in keeps its colours. The petal red (200, 20, 60) becomes 88 in
    // all three channels.
    QImage grey = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = qGray(row[x]);
            row[x] = qRgb(g, g, g);
        }
    }
    return grey;
}

} // namespace

TFJPEGSaveOptions::TFJPEGSaveOptions(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FJPEGSaveOptions"));
    setWindowTitle(QStringLiteral("Enregistrement du graphique au format JPEG..."));
    setFixedSize(366, 128);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);

    auto *group = new QGroupBox(QStringLiteral("Qualité d'image JPEG"), this);
    group->setGeometry(6, 4, 270, 118);
    group->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));

    EditQuality = new QLineEdit(QStringLiteral("100"), group);
    EditQuality->setObjectName(QStringLiteral("EditQuality"));
    EditQuality->setGeometry(10, 22, 40, 21);
    EditQuality->setToolTip(
        QStringLiteral("Définit la qualité de l'image enregistrée après compression au format JPEG"));
    EditQuality->installEventFilter(this);

    auto *minLabel = new QLabel(QStringLiteral("min"), group);
    minLabel->setGeometry(58, 24, 22, 16);
    JvxSliderQuality = new QSlider(Qt::Horizontal, group);
    JvxSliderQuality->setObjectName(QStringLiteral("JvxSliderQuality"));
    JvxSliderQuality->setGeometry(80, 20, 150, 26);
    // Starting at 0 puts the ticks on multiples of 10; 0 itself is no quality, and
    // JvxSliderQualityChange moves it to 1.
    JvxSliderQuality->setRange(0, 100);
    JvxSliderQuality->setSingleStep(10);
    JvxSliderQuality->setPageStep(10);
    JvxSliderQuality->setTickInterval(10);
    JvxSliderQuality->setTickPosition(QSlider::TicksBelow);
    JvxSliderQuality->setValue(100);
    auto *maxLabel = new QLabel(QStringLiteral("max"), group);
    maxLabel->setGeometry(234, 24, 30, 16);

    ComboBoxQuality = new QComboBox(group);
    ComboBoxQuality->setObjectName(QStringLiteral("ComboBoxQuality"));
    ComboBoxQuality->setGeometry(10, 54, 110, 22);
    ComboBoxQuality->addItems({QStringLiteral("minimum"), QStringLiteral("basse"),
                               QStringLiteral("moyenne"), QStringLiteral("haute"),
                               QStringLiteral("maximum")});
    ComboBoxQuality->setCurrentIndex(4);

    CheckBoxGrayScale = new QCheckBox(QStringLiteral("nuances de gris"), group);
    CheckBoxGrayScale->setObjectName(QStringLiteral("CheckBoxGrayScale"));
    CheckBoxGrayScale->setGeometry(10, 88, 130, 20);
    CheckBoxGrayScale->setToolTip(
        QStringLiteral("Enregistrer l'image en ne conservant que les nuances de gris"));

    auto *panel = new QFrame(group);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(200, 80, 39, 28);
    ImageRose = new QLabel(panel);
    ImageRose->setObjectName(QStringLiteral("ImageRose"));
    ImageRose->setGeometry(2, 2, 35, 24);
    TBImageListRoses[0] = drawRose();
    TBImageListRoses[1] = greyOf(TBImageListRoses[0]);
    ImageRose->setPixmap(QPixmap::fromImage(TBImageListRoses[0]));

    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    ok->setGeometry(284, 12, 75, 25);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("ButtonAnnuler"));
    cancel->setGeometry(284, 46, 75, 25);
    connect(ok, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    // Connected after the starting values are set, so those run no handler. textChanged and
    // valueChanged also fire when code changes the control, hence the refreshing_ checks;
    // setCurrentIndex and setChecked do not raise activated and clicked, so those two handlers
    // need none.
    connect(EditQuality, &QLineEdit::textChanged, this, [this] { EditQualityChange(); });
    connect(ComboBoxQuality, &QComboBox::activated, this,
            [this](int index) { ComboBoxQualityClick(index); });
    connect(JvxSliderQuality, &QSlider::valueChanged, this, [this](int value) {
        JvxSliderQualityChange(value);
        if (!JvxSliderQuality->isSliderDown())
            JvxSliderQualityChanged(); // a key or a click on the groove: a finished change
    });
    connect(JvxSliderQuality, &QSlider::sliderReleased, this, [this] { JvxSliderQualityChanged(); });
    connect(CheckBoxGrayScale, &QCheckBox::clicked, this, [this] { CheckBoxGrayScaleClick(); });
}

void TFJPEGSaveOptions::Refresh(const QWidget *control)
{
    // The former state is put back at the end, not plain false, so a Refresh inside another would
    // leave the guard up for the outer one.
    const bool wasRefreshing = refreshing_;
    refreshing_ = true;
    if (control != EditQuality)
        EditQuality->setText(QString::number(Quality));
    if (control != ComboBoxQuality) {
        // A quality that is no level leaves the list without a choice: with the default levels 50
        // gives index 2, 60 gives -1.
        int index = -1;
        for (int i = 0; i < int(QualityLevels.size()); ++i)
            if (QualityLevels[size_t(i)] == Quality)
                index = i;
        ComboBoxQuality->setCurrentIndex(index);
    }
    if (control != JvxSliderQuality)
        JvxSliderQuality->setValue(Quality);
    if (control != CheckBoxGrayScale)
        CheckBoxGrayScale->setChecked(GrayScale);
    ImageRose->setPixmap(QPixmap::fromImage(TBImageListRoses[GrayScale ? 1 : 0]));
    refreshing_ = wasRefreshing;
}

bool TFJPEGSaveOptions::eventFilter(QObject *watched, QEvent *event)
{
    // Only digits, Enter and Backspace are typed into the quality.
    if (watched == EditQuality && event->type() == QEvent::KeyPress) {
        // Arrow keys have no text, and Backspace and Enter give unprintable characters, so they
        // pass. Returning true swallows the key. Pasted text is not checked here;
        // EditQualityChange deals with it.
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool typed = !text.isEmpty() && text.at(0).isPrint();
        if (typed && !(text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9'))
            return true;
    }
    return TModalForm::eventFilter(watched, event);
}

// Each setText in here raises textChanged at once, so the method runs nested for the corrected
// text before the outer call goes on.
void TFJPEGSaveOptions::EditQualityChange()
{
    if (refreshing_)
        return;
    const QString text = EditQuality->text();
    if (text.isEmpty()) {
        EditQuality->setText(QStringLiteral("1")); // runs this again
        return;
    }
    bool ok = false;
    const int v = text.toInt(&ok);
    // Not a number, or one too large for int: the text falls back to the quality in force. With 40
    // set, a pasted "4x" becomes "40".
    if (!ok) {
        EditQuality->setText(QString::number(Quality)); // runs this again
        return;
    }
    // "150" becomes "100"; the nested run has then already stored 100, and storing it again
    // changes nothing.
    if (v > 100) {
        EditQuality->setText(QStringLiteral("100"));
        EditQuality->setCursorPosition(3);
        Quality = 100;
    } else if (v < 1) {
        // For "0" the slider goes to 1 and the list to "minimum", while a further digit still
        // counts: "05" gives 5.
        Quality = 1; // the text stays as typed
    } else {
        Quality = v;
    }
    // The edit is skipped because rewriting its text would move the cursor while the user types.
    Refresh(EditQuality);
}

void TFJPEGSaveOptions::ComboBoxQualityClick(int index)
{
    if (index < 0 || index >= int(QualityLevels.size()))
        return;
    Quality = QualityLevels[size_t(index)];
    Refresh(ComboBoxQuality);
}

// Runs for every new value, also during a drag or a Refresh. setValue(1) raises valueChanged once
// more, and 1 passes the test, so it ends there.
void TFJPEGSaveOptions::JvxSliderQualityChange(int value)
{
    if (value < 1)
        JvxSliderQuality->setValue(1);
}

// Takes the slider's value once a change is finished; during a drag the text and the list keep the
// old quality until release.
void TFJPEGSaveOptions::JvxSliderQualityChanged()
{
    if (refreshing_)
        return;
    Quality = std::max(JvxSliderQuality->value(), 1);
    Refresh(JvxSliderQuality);
}

void TFJPEGSaveOptions::CheckBoxGrayScaleClick()
{
    // clicked comes after the box has toggled, so this reads the new state.
    GrayScale = CheckBoxGrayScale->isChecked();
    Refresh(CheckBoxGrayScale);
}

bool TJPEGQualityDialog::execute(QWidget *owner)
{
    TFJPEGSaveOptions form(owner);
    // Brings the caller's number into the form's range: 0 becomes 1, 250 becomes 100.
    form.Quality = std::clamp(CompressionQuality, 1, 100);
    if (!Title.isEmpty())
        form.setWindowTitle(Title);
    // Needed after the fields are set, since the constructor built the controls for quality 100.
    form.Refresh(nullptr);
    const bool ok = form.ShowModal() == mrOk;
    // Copied back after Cancel too, so the return value decides whether the results count.
    CompressionQuality = form.Quality;
    GrayScale = form.GrayScale;
    return ok;
}

} // namespace jorvane
