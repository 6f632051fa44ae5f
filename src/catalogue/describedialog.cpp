/*
 * Lets the user edit a personal description of an operator and stores it behind the built-in one
 * in the short help list. DescribeStoredOperator finds the operator's entry, splits off the
 * personal part and hands it to TDecrireDialog, which runs a TFDecrire modally through copy-in and
 * copy-back steps. Only a changed text is written back, and the documents are then marked
 * modified.
 */
#include "catalogue/describedialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <new>

#include "common/program/dialogs.h"
#include "common/text/texthelpers.h"
#include "controls/widgets/storedtext.h"
#include "documents/documentcommands.h"
#include "language/optable/helptables.h"
#include "language/optable/oplookup.h"
#include "language/entry/opnametext.h"

namespace jorvane {

namespace {

constexpr int DesignWidth = 400;
constexpr int DesignHeight = 220;

} // namespace

TFDecrire::TFDecrire(QWidget *owner) : TModalForm(owner)
{
    setObjectName(QStringLiteral("FDecrire"));
    setWindowTitle(QStringLiteral("Ajouter/modifier une description personnalisée"));
    auto *layout = new QVBoxLayout(this);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *top = new QVBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel(QStringLiteral("Description de "), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    KeepStoredText(Memo1);
    top->addWidget(Label1);
    top->addWidget(Memo1, 1);
    layout->addWidget(Panel1, 1);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addStretch(1);
    // Enter in the memo starts a new line; it never presses a button.
    CreateOkCancelButtons(Panel2, ButtonOk, ButtonCancel, bottom);
    layout->addWidget(Panel2);
    connect(ButtonOk, &QPushButton::clicked, this, &TFDecrire::ButtonOkClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFDecrire::ButtonCancelClick);

    resize(DesignWidth, DesignHeight);
    setMinimumSize(DesignWidth, DesignHeight);
}

// Sets the result as well as the memo, so that a cancelled dialog still returns the text it was
// given.
void TFDecrire::SetText(const QString &text)
{
    Text = text;
    Memo1->setPlainText(text);
}

void TFDecrire::SetOperatorName(const QString &name)
{
    Label1->setText(QStringLiteral("Description de") + QLatin1Char(' ') + name);
}

void TFDecrire::ButtonOkClick()
{
    // The memo is read only on OK; until then Text keeps the value from SetText.
    Text = Memo1->toPlainText();
    SetModalResult(mrOk);
}

void TFDecrire::ButtonCancelClick() { SetModalResult(mrCancel); }

TDecrireDialog::TDecrireDialog(QWidget *owner) : QObject(owner), owner_(owner) {}

TDecrireDialog::~TDecrireDialog() = default;

bool TDecrireDialog::execute()
{
    TExecuteSteps<TFDecrire> steps;
    steps.MakeForm = [this] {
        auto form = std::make_unique<TFDecrire>(owner_);
        // A borrowed pointer for the time of the modal run: the unique_ptr owns the form, and
        // execute() clears form_ afterwards.
        form_ = form.get();
        return form;
    };
    steps.CopyIn = [this](TFDecrire &f) {
        f.SetText(Text);
        f.SetOperatorName(sOp);
    };
    // Copies whatever the result, which is harmless on Cancel because the form's Text is then
    // unchanged.
    steps.CopyBack = [this](TFDecrire &f, int) { Text = f.Text; };
    const bool ok = ExecuteModalForm(steps);
    form_ = nullptr;
    return ok;
}

// Returns true only when a changed description was stored. An empty name, an operator without an
// entry of its own, Cancel and an unchanged text all give false and leave the list alone.
bool DescribeStoredOperator(QWidget *owner, const QString &name)
{
    std::unique_ptr<TDecrireDialog> dialog;
    try {
        dialog = std::make_unique<TDecrireDialog>(owner);
    } catch (const std::bad_alloc &) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        return false;
    }
    const QString key = StrBeforeEitherChar(name, QLatin1Char('('), QLatin1Char('[')).toLower();
    if (key.isEmpty())
        return false;
    // The entry must be the operator's own: the longest key at the start of a name without an
    // entry could be a shorter operator's ("f" for "fq").
    int offset = 0;
    const int row = SearchOperatorName(key, 0, offset);
    const QStringList &list = helpLists().ShortHelpList;
    if (row < 0 || row >= list.size() || offset != 0 || !HelpEntryHasKey(list[row], key))
        return false;
    const QString d = StrAfterBar(list[row]);
    // The first carriage return separates the built-in description from the personal one; without
    // it the memo starts empty.
    const qsizetype cr = d.indexOf(QLatin1Char('\r'));
    const QString current = cr < 0 ? QString() : d.mid(cr + 1);

    dialog->Text = current;
    dialog->sOp = key;
    if (!dialog->execute() || dialog->Text == current)
        return false;
    // The first character of d is dropped. If "*" stands for it, "*abc\rnote" gives the base "abc"
    // and the current text "note".
    const QString base = (cr < 0 ? d : d.left(cr)).mid(1);
    // Emptying the memo removes the personal part together with its separator, leaving the
    // built-in text.
    ReplaceShortHelpText(key, dialog->Text.isEmpty() ? base
                                                     : base + QLatin1Char('\r') + dialog->Text);
    documentWindows().SetModified(true);
    return true;
}

} // namespace jorvane
