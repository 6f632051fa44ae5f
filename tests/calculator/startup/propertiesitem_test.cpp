// The calculator's "&Propriétés..." opens the document properties over the current work.
#include "calculatorwindowfixture.h"

#include <QAction>
#include <QLabel>

#include "controls/widgets/modalform.h"
#include "graphwidgets/documents/documentproperties.h"

using namespace jorvane;

namespace {

// The runner a test installs captures that test's locals by reference, so TearDown replaces it
// with an empty one before the base fixture tears down.
class PropertiesItem : public CalculatorWindowFixture {
protected:
    void TearDown() override
    {
        setModalFormRunner({});
        CalculatorWindowFixture::TearDown();
    }
};

} // namespace

TEST_F(PropertiesItem, OpensThePropertiesOfTheCurrentWork)
{
    enter(QStringLiteral("2+3"));
    enter(QStringLiteral("4*5"));
    ASSERT_EQ(entryLists().EntryTexts.size(), 2);
    int runs = 0;
    QString caption, entries;
    // Takes the form in place of a user's session: it reads what the test needs and returns mrOk
    // at once.
    setModalFormRunner([&](TModalForm &form) {
        auto *f = dynamic_cast<TFProperties *>(&form);
        EXPECT_NE(f, nullptr);
        if (f) {
            ++runs;
            // The runner doesn't show the form itself, so FormShow is called by hand before the
            // caption and label are read.
            f->FormShow();
            caption = f->windowTitle();
            entries = f->LabelJorvaneEntreesN->text();
        }
        return int(mrOk);
    });
    ASSERT_TRUE(form->TBItemProperties->isEnabled());
    form->TBItemProperties->trigger();
    // Only a successful cast to TFProperties counts as a run.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(caption.endsWith(QStringLiteral(" - Propriétés")));
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Document")));
    EXPECT_EQ(entries, QStringLiteral("2"));
}
