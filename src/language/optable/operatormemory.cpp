/*
 * Carries out the five commands that erase, rename, describe, load and save stored operators. The
 * handlers read their text arguments and hand the work that needs a window or a file to the
 * current IOperatorMemoryHost, which is the default host until another is installed. Renaming goes
 * through RenameStoredOperator, which calls back into the same host. The load and save commands
 * also leave a file name in the operator table, and it is empty after a failure.
 */
#include "language/optable/operatormemory.h"

#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/text/texthelpers.h"
#include "language/optable/helptables.h"
#include "language/optable/oplookup.h"
#include "language/optable/operatorstore.h"
#include "language/optable/operatortable.h"
#include "operators/operatorcall.h"
#include "operators/tablehost.h"
#include "values/evalstate.h"

#include <QDir>
#include <QFile>

#include <exception>

namespace jorvane {

namespace {

QString cannotExecuteText() { return QStringLiteral("impossible d'exécuter la commande"); }
QString loadFailedText() { return QStringLiteral("échec de chargement"); }
QString saveFailedText() { return QStringLiteral("échec de sauvegarde"); }

// A missing argument reads as an empty string, so the handlers treat it the same as one given
// empty.
QString textArg(const TOperatorCall &call, std::size_t i)
{
    return i < call.TextArgs.size() ? call.TextArgs[i] : QString();
}

void fail(const QString &message) { evalState().ErrorText = message; }

// A document or an operator file being read replays its own lines: those must not erase,
// rename or write anything.
bool fileLoading()
{
    const BusyState &b = busyState();
    return b.DocumentLoading || b.OperatorFileLoading;
}

// The position of the extension's dot in the file part of Name, or -1.
qsizetype extensionDot(const QString &name)
{
    // A dot in a folder name does not count: in "a.b/c" the last slash comes after the dot, so the
    // result is -1. With neither dot nor slash both searches give -1 and the result is -1 too.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')),
                                     name.lastIndexOf(QLatin1Char('\\')));
    return dot > slash ? dot : -1;
}

// The stored operator the erase command found: which list view, which item, its name column.
struct ListedOperator {
    // List means something only when Item is 0 or more; findListed returns this initial state when
    // nothing matches.
    TStoredOperatorList List = TStoredOperatorList::Constantes;
    int Item = -1;
    QString Name; // lower case
};

// The last item of the views whose name matches Key, searched constants, functions, tables.
ListedOperator findListed(const TStoredOperatorLists &lists, const QString &key)
{
    ListedOperator found;
    // The search does not stop at a match, so a later one overwrites it: a table wins over a
    // constant of the same name. Key must already be lower case, and a function is compared by the
    // part of its head before "(".
    const auto search = [&](const QStringList &names, TStoredOperatorList list, bool function) {
        for (int i = 0; i < names.size(); ++i) {
            const QString name = names[i].toLower();
            if ((function ? StrBeforeChar(name, QLatin1Char('(')) : name) == key)
                found = {list, i, name};
        }
    };
    search(lists.Constantes, TStoredOperatorList::Constantes, false);
    search(lists.Fonctions, TStoredOperatorList::Fonctions, true);
    search(lists.Tableaux, TStoredOperatorList::Tableaux, false);
    return found;
}

// "la fonction", "la constante" or "le tableau".
QString kindWord(const QString &found)
{
    if (found.contains(QLatin1Char('(')))
        return QStringLiteral("la fonction");
    // Without a "(" the name is a constant or a table, and only the result kind of its table row
    // tells them apart. A name without a valid row is called a table.
    const TOperatorTable &t = operatorTable();
    const int row = SearchOperatorIndex(found);
    if (t.validRow(row) && std::size_t(row) < t.OpResult.size()
        && t.OpResult[std::size_t(row)] == or_Cons)
        return QStringLiteral("la constante");
    return QStringLiteral("le tableau");
}

DefaultOperatorMemoryHost defaultHost;
// Never null: setOperatorMemoryHost puts the default host back when given nullptr, so
// operatorMemoryHost() can dereference it unchecked.
IOperatorMemoryHost *currentMemoryHost = &defaultHost;

} // namespace

// ---------------------------------------------------------------- The default host

bool DefaultOperatorMemoryHost::ListStoredOperators(TStoredOperatorLists &lists)
{
    lists = TStoredOperatorLists();
    const TDefinitionStore &store = definitionStore();
    // The smaller of the two counts bounds the loop, so a count that runs ahead of the heads array
    // cannot index past its end.
    const int count = std::min(store.DefinitionCount, int(store.DefinitionHeads.size()));
    for (int i = 0; i < count; ++i) {
        const QString &head = store.DefinitionHeads[i];
        // The class comes from the operator-table row of the head. A definition whose row has
        // another class is left out of the three lists and so cannot be found by the erase
        // command.
        switch (OperatorClassOfRow(SearchOperatorIndex(head))) {
        case 7: lists.Fonctions << head; break;
        case 8: lists.Constantes << head; break;
        case 9: lists.Tableaux << head; break;
        default: break;
        }
    }
    return true;
}

// With this host the erase command ends in its failure message even after a Yes.
bool DefaultOperatorMemoryHost::EraseListedOperator(TStoredOperatorList, int) { return false; }

int DefaultOperatorMemoryHost::AskEraseQuestion(const QString &text, const QString &caption, bool)
{
    return dialogs().MessageDlgDSA(EraseOperatorDialogId, text, caption,
                                   TMsgDlgType::mtConfirmation, mbYes | mbNo);
}

void DefaultOperatorMemoryHost::RenameInGraphWindow(const QString &oldName, const QString &newName)
{
    // With no graph window the table row is the only thing left to rename. RenameStoredOperator
    // relies on the host for this step and does not rename the row itself.
    RenameOperatorRow(oldName, newName);
}

void DefaultOperatorMemoryHost::ShowRenamed(const QString &, const QString &, TRenameCaller) {}

bool DefaultOperatorMemoryHost::LoadOperatorsFile(QIODevice &, const QString &, bool)
{
    return false;
}

bool DefaultOperatorMemoryHost::OpenOperatorsFiles(QString &) { return false; }
bool DefaultOperatorMemoryHost::SaveOperatorsFile(const QString &) { return false; }
bool DefaultOperatorMemoryHost::SaveOperatorsFileAs(QString &) { return false; }

void DefaultOperatorMemoryHost::ShowCannotOpenOperatorsFile(const QString &text,
                                                            const QString &caption)
{
    dialogs().ShowMessage(text, caption);
}

IOperatorMemoryHost &operatorMemoryHost() { return *currentMemoryHost; }

void setOperatorMemoryHost(IOperatorMemoryHost *host)
{
    currentMemoryHost = host ? host : &defaultHost;
}

// ---------------------------------------------------------------- File names

QString ChangeFileExt(const QString &name, const QString &extension)
{
    // "f.txt" with ".jop" gives "f.jop", and "a.b/c" gives "a.b/c.jop" because the folder's dot is
    // not taken for an extension.
    const qsizetype dot = extensionDot(name);
    return (dot < 0 ? name : name.left(dot)) + extension;
}

QString FullFileName(const QString &name)
{
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return name;
    return QDir::current().filePath(name);
}

QString OperatorFileToOpen(const QString &name)
{
    const qsizetype dot = extensionDot(name);
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    // The comparison respects case: "ops.txt" is kept, while "ops.TXT" and "ops" both become
    // "ops.jop".
    if (extension == QLatin1String(".jop") || extension == QLatin1String(".txt"))
        return name;
    return ChangeFileExt(name, QStringLiteral(".jop"));
}

// ---------------------------------------------------------------- The commands

void OpEffacerOp(TOperatorCall &call)
{
    call.Result = ComplexZero;
    if (fileLoading())
        return;
    IOperatorMemoryHost &host = operatorMemoryHost();
    TStoredOperatorLists lists;
    bool listed = false;
    try {
        // An exception while the lists are filled is handled like a refusal by the host, so it
        // does not leave the command.
        listed = host.ListStoredOperators(lists);
    } catch (const std::exception &) {
        listed = false;
    }
    if (!listed) {
        ShowMessageReset(QStringLiteral("Mémoire disponible insuffisante !"));
        return;
    }
    QString key = textArg(call, 0);
    // "f()" becomes "f", the form in which findListed compares a function.
    key.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const ListedOperator found = findListed(lists, key.toLower());
    if (found.Item < 0) {
        fail(cannotExecuteText());
        return;
    }
    const bool function = found.Name.contains(QLatin1Char('('));
    const QString text = QStringLiteral("Etes-vous sûr de vouloir effacer") + QLatin1Char(' ')
                         + kindWord(found.Name) + QLatin1Char(' ')
                         + StrBeforeChar(found.Name, QLatin1Char('(')) + QLatin1Char(' ')
                         + QStringLiteral("de la mémoire ?");
    // The dialog keeps the answer actually given when the user silences it: a No stays a No.
    const int answer =
        host.AskEraseQuestion(text, QStringLiteral("Effacement d'un opérateur mémorisé..."),
                              function);
    // The erase is this line's own work, not a change asked while a computation runs.
    const OwnWorkspaceChange own;
    // The erase is attempted only after a Yes. A No and an erase that fails both end in the same
    // error text. The item number refers to the lists filled above, so nothing may refill them in
    // between.
    if (answer != mrYes || !host.EraseListedOperator(found.List, found.Item))
        fail(cannotExecuteText());
}

void OpRenommerOp(TOperatorCall &call)
{
    call.Result = ComplexZero;
    if (fileLoading())
        return;
    const QString oldKey =
        StrBeforeEitherChar(textArg(call, 0), QLatin1Char('('), QLatin1Char('['));
    const QString newKey = CleanedOperatorName(textArg(call, 1));
    // An empty name is rejected before the search.
    const int found = oldKey.isEmpty() || newKey.isEmpty() ? -1 : FindStoredDefinition(oldKey);
    // A name the dialog's rename refuses ("sin", "a+b", a name in use) would corrupt the
    // operator table: the command refuses it the same way.
    bool changed = false;
    // The order matters: RenameStoredOperator does not check the new name itself, so the refusal
    // must be tested first. The reason is not shown here, only the general failure text. The
    // changed flag is required by the call and not used afterwards.
    if (found < 0 || !RenamedNameRefusal(newKey).isEmpty()
        || !RenameStoredOperator(found, oldKey, newKey, TRenameCaller::Command, changed))
        fail(cannotExecuteText());
}

void OpDecrireOp(TOperatorCall &call)
{
    call.Result = ComplexZero;
    const QString key = StrBeforeEitherChar(textArg(call, 0), QLatin1Char('('), QLatin1Char('['));
    // Both conditions must hold: the name belongs to a stored definition and it has a short-help
    // entry. A built-in operator therefore cannot be described.
    const int row = key.isEmpty() || FindStoredDefinition(key) < 0 ? -1 : ShortHelpRowOfKey(key);
    if (row < 0) {
        fail(cannotExecuteText());
        return;
    }
    // Only the text before the first carriage return is kept. What follows it is an earlier
    // description, so describing an operator twice replaces the text instead of adding to it.
    const QString definition =
        StrBeforeChar(StrAfterBar(helpLists().ShortHelpList[row]), QLatin1Char('\r')).mid(1);
    const QString description = textArg(call, 1);
    // An empty description leaves the definition alone, which removes an earlier description.
    ReplaceShortHelpText(key, description.isEmpty()
                                  ? definition
                                  : definition + QLatin1Char('\r') + description);
}

void OpOpenFileOp(TOperatorCall &call)
{
    call.Result = ComplexZero;
    // A reference into the operator table, cleared at once, so the name is filled in only when a
    // load has succeeded.
    QString &lastName = operatorTable().OpenFileOpName;
    lastName.clear();
    IOperatorMemoryHost &host = operatorMemoryHost();
    const auto failLoad = [&] {
        tableHost().ClearOpenAnimationWindow();
        lastName.clear();
        fail(loadFailedText());
    };
    // An operator file that asks for another one while it is read would nest two loaders.
    if (busyState().OperatorFileLoading) {
        // Only the loading of an operator file blocks this command; unlike the erase, rename and
        // write commands, it does not test for a document being loaded.
        failLoad();
        return;
    }
    const QString given = textArg(call, 0);
    if (given.isEmpty()) {
        QString loaded;
        bool ok = false;
        {
            // The inner block ends the loading scope as soon as the host returns, before the
            // outcome is recorded. Keep the load call inside it.
            OperatorFileLoadingScope scope;
            ok = host.OpenOperatorsFiles(loaded);
        }
        if (ok)
            lastName = loaded;
        else
            failLoad();
        return;
    }

    const QString fileName = OperatorFileToOpen(given);
    // The full name is used to open, load and record the file, while the message below shows the
    // shorter name.
    const QString fullName = FullFileName(fileName);
    QFile file;
    if (!OpenRegularFile(file, fullName)) {
        tableHost().ClearOpenAnimationWindow();
        lastName.clear();
        // This failure is shown by the host here because the file never reaches the loader, which
        // would otherwise report it. The steps of failLoad are written out so that the error text
        // is set after the message.
        host.ShowCannotOpenOperatorsFile(
            QStringLiteral("Le fichier") + QLatin1Char(' ') + fileName + QLatin1Char('\r')
                + QStringLiteral(
                    "ne peut être ouvert ou n'a pas la structure des fichiers d'opérateurs."),
            QStringLiteral("Impossible d'ouvrir le fichier d'opérateurs spécifié!"));
        fail(loadFailedText());
        return;
    }
    bool ok = false;
    {
        OperatorFileLoadingScope scope;
        ok = host.LoadOperatorsFile(file, fullName, true);
    }
    file.close();
    // The loader has shown why a file was not loaded; the command must not report success.
    if (ok)
        lastName = fullName;
    else
        failLoad();
}

void OpWriteFileOp(TOperatorCall &call)
{
    call.Result = ComplexZero;
    QString &lastName = operatorTable().WriteFileOpName;
    const QString given = textArg(call, 0);
    if (fileLoading()) {
        // The name is recorded as given, without extension or folder, and nothing is written.
        lastName = given;
        return;
    }
    lastName.clear();
    const auto failSave = [&](const QString &message) {
        tableHost().ClearSaveAnimationWindow();
        lastName.clear();
        fail(message);
    };
    // Checked before the host is asked, so no save dialog opens when there is nothing to save.
    if (definitionStore().DefinitionCount <= 0) {
        failSave(QStringLiteral("aucun opérateur mémorisé à sauvegarder"));
        return;
    }
    IOperatorMemoryHost &host = operatorMemoryHost();
    QString written;
    bool ok = false;
    try {
        if (given.isEmpty()) {
            ok = host.SaveOperatorsFileAs(written);
        } else {
            // The extension is always replaced: "a.txt" is written as "a.jop", whereas openfile_op
            // keeps ".txt".
            written = FullFileName(ChangeFileExt(given, QStringLiteral(".jop")));
            ok = host.SaveOperatorsFile(written);
        }
    } catch (const std::exception &) {
        ok = false;
    }
    if (ok)
        lastName = written;
    else
        failSave(saveFailedText());
}

void RegisterOperatorMemoryHandlers()
{
    RegisterOperatorHandler(ohEffacerOp, &OpEffacerOp);
    RegisterOperatorHandler(ohRenommerOp, &OpRenommerOp);
    RegisterOperatorHandler(ohDecrireOp, &OpDecrireOp);
    RegisterOperatorHandler(ohOpenfileOp, &OpOpenFileOp);
    RegisterOperatorHandler(ohWritefileOp, &OpWriteFileOp);
}

} // namespace jorvane
