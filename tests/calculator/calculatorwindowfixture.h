/*
 * Gives a test a visible calculator window that runs the real analysis over freshly emptied
 * stores. SetUp resets the operators, entry lists, document state and graph parameters before it
 * builds TFormData and then TForm1 on top of it. TearDown destroys the two in the opposite order
 * and empties the operators, entry lists and document state again, so entries and operators do not
 * pass from one test to the next. Tests drive the window through enter, which sends key events to
 * the entry box.
 */
#pragma once
// The calculator window offscreen with the program's own analysis, the operator tables built,
// no stored operator, the document hosts installed and the graph records at their defaults.
#include "startfixture.h"

#include <QKeyEvent>

#include "calculator/main/tform1.h"
#include "calculator/windows/tformdata.h"
#include "controls/entries/entryrichedit.h"
#include "documents/documentcommands.h"
#include "documents/documenthosts.h"
#include "documents/graphparam.h"
#include "language/hosts/analysishost.h"
#include "language/engine/languagesetup.h"
#include "language/entry/memorise.h"
#include "language/optable/operatorstore.h"

class CalculatorWindowFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        using namespace jorvane;
        WindowFixture::SetUp();
        SetUpLanguage();
        SetOperatorTablesBuilt(true);
        InstallProgramHostsFor(dialogs);
        // Null selects the program's own analysis instead of a test's substitute.
        setEntryAnalysis(nullptr);
        ClearPendingDefinitions();
        ViderToutesLesFonctions(true);
        entryLists().reset();
        documentState().reset();
        graphParams().reset();
        graphParams().Initialize(GraphFontDefault(false));
        data = std::make_unique<TFormData>();
        form = std::make_unique<TForm1>(data.get());
        form->show();
        box = form->RichEditExpression_;
    }
    void TearDown() override
    {
        using namespace jorvane;
        // The form was built on the raw pointer to data, so it goes first.
        form.reset();
        data.reset();
        ViderToutesLesFonctions(true);
        ClearPendingDefinitions();
        entryLists().reset();
        documentState().reset();
        ResetProgramHosts();
        WindowFixture::TearDown();
    }
    // Types a line into the entry box and enters it.
    void enter(const QString &text)
    {
        box->setFocus();
        box->Clear();
        for (QChar c : text) {
            // The key code is the same for each character; the event's text carries what is typed.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(box, &enter);
    }
    std::unique_ptr<jorvane::TFormData> data;
    std::unique_ptr<jorvane::TForm1> form;
    jorvane::TEntryRichEdit *box = nullptr;
};
