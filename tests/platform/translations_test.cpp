/*
 * Checks the French Qt texts and the program's icon through real widgets instead of asking the
 * helpers what they loaded. Both tests create the application first, then install, and only then
 * make the widget they look at.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <memory>

#include "platform/programicon.h"
#include "platform/translations.h"
#include "qtapp.h"

using namespace jorvane;

TEST(FrenchQtTexts, TheEditsContextMenuIsFrench)
{
    testApplication();
    ASSERT_TRUE(InstallFrenchQtTranslations());
    QLineEdit edit(QStringLiteral("1+1"));
    // The caller owns the menu that Qt returns.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    // A text such as "&Annuler\tCtrl+Z" is reduced to "Annuler": the mnemonic mark and the
    // shortcut after the tab are cut.
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().remove(u'&').section(u'\t', 0, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Annuler"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Tout sélectionner"))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Select All")));
}

TEST(ProgramIcon, EveryWindowHasTheProgramsPicture)
{
    testApplication();
    SetProgramIcon();
    QWidget window;
    const QImage picture = window.windowIcon().pixmap(48, 48).toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(48, 48));
    // Transparent corners around an opaque picture.
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(24, 24)), 255);
}
