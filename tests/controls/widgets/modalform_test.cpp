/*
 * Tests how a modal form is executed: values are copied in, a replaceable runner stands for the
 * user, and values are copied back when the result is OK. The runner, the busy state and the
 * keyboard enabler are global, so the tests set them and put the hooks back.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "../../platform/qtapp.h"
#include "controls/widgets/modalform.h"

using namespace jorvane;

namespace {

// A dialog with one field, driven by a component in the usual way.
class TNameForm : public TModalForm {
public:
    // The form is the parent of the field, so Qt deletes the field with it.
    TNameForm() { Edit = new QLineEdit(this); }
    QLineEdit *Edit;
};

struct TNameDialog {
    QString Name = QStringLiteral("avant");
    bool execute()
    {
        TExecuteSteps<TNameForm> steps;
        steps.MakeForm = [] { return std::make_unique<TNameForm>(); };
        steps.CopyIn = [this](TNameForm &f) { f.Edit->setText(Name); };
        // Runs after the form closes with mrOk; on another result Name keeps its value.
        steps.CopyBack = [this](TNameForm &f, int) { Name = f.Edit->text(); };
        return ExecuteModalForm(steps);
    }
};

} // namespace

TEST(ModalForm, ExecuteCopiesBackOnlyOnOk)
{
    TestApp app;
    struct Case {
        int result;
        bool returned;
        const char *name;
    } cases[] = {{mrOk, true, "après"}, {mrCancel, false, "avant"}, {mrNone, false, "avant"}};
    for (const Case &c : cases) {
        QString seenInForm;
        setModalFormRunner([&](TModalForm &form) {
            auto &f = static_cast<TNameForm &>(form);
            seenInForm = f.Edit->text();
            // The field is edited even when the result is cancel or none, so an unchanged Name
            // shows that the copy back was skipped.
            f.Edit->setText(QStringLiteral("après"));
            return c.result;
        });
        TNameDialog d;
        EXPECT_EQ(d.execute(), c.returned);
        EXPECT_EQ(seenInForm, QStringLiteral("avant")); // the inputs were handed in
        EXPECT_EQ(d.Name, QString::fromUtf8(c.name));
    }
    // The last runner refers to variables of the loop, which no longer exist.
    setModalFormRunner(nullptr);
}

TEST(ModalForm, BusyExecuteRestoresTheCursorWhenTheFormThrows)
{
    TestApp app;
    // The state is shared by the whole process, so the test starts from a known one.
    busyState().reset();
    // The return type is written out because a lambda that just throws would be deduced as void.
    setModalFormRunner([](TModalForm &) -> int { throw std::runtime_error("boom"); });
    TExecuteSteps<TModalForm> steps;
    steps.MakeForm = [] { return std::make_unique<TModalForm>(); };
    steps.Busy = true;
    EXPECT_THROW(ExecuteModalForm(steps), std::runtime_error);
    EXPECT_TRUE(busyState().NotBusy());
    setModalFormRunner(nullptr);
}

TEST(ModalForm, ShowingAFormKeepsTheKeyboardUsable)
{
    TestApp app;
    int calls = 0;
    setVirtualKeyBoardEnabler([&] { ++calls; });
    TModalForm form;
    form.show();
    form.hide();
    // One count over both steps, showing and hiding.
    EXPECT_EQ(calls, 2);
    setVirtualKeyBoardEnabler(nullptr);
}
