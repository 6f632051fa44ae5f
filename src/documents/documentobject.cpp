/*
 * Keeps the five summary texts of the current document, writes and reads them as zero-terminated
 * strings, and reports edits through one replaceable notifier. Opening reads into a separate
 * object and then passes it through the setters, which stay silent while a document loads.
 */
#include "documents/documentobject.h"

#include <QByteArray>

#include <pwd.h>
#include <unistd.h>

#include "common/program/dialogs.h"
#include "common/text/cp1252.h"

namespace jorvane {

namespace {

std::function<void()> &modifiedNotifier()
{
    static std::function<void()> notifier;
    return notifier;
}

// Stores text in field; a change marks the document modified unless a document is loading
// (what it reads is the document's own, not a change).
void setText(QString &field, const QString &text)
{
    if (field == text)
        return;
    // The notifier runs before the assignment, so it still sees the old text.
    if (!busyState().DocumentLoading && modifiedNotifier())
        modifiedNotifier()();
    field = text;
}

} // namespace

QString CurrentUserName()
{
    // The entry belongs to the C library and may be overwritten by a later lookup, so the name is
    // copied at once.
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

// The author as a document will keep it.
TDocumentObject::TDocumentObject() : Auteur(KeepCp1252(CurrentUserName())) {}

void TDocumentObject::SetAuteur(const QString &text) { setText(Auteur, text); }
void TDocumentObject::SetCommentaires(const QString &text) { setText(Commentaires, text); }
void TDocumentObject::SetTexte3(const QString &text) { setText(Texte3, text); }
void TDocumentObject::SetTexte4(const QString &text) { setText(Texte4, text); }
void TDocumentObject::SetTitre(const QString &text) { setText(Titre, text); }

void TDocumentObject::SaveToFile(BinaryWriter &f) const
{
    // This order is the file order and must match ReadSection.
    for (const QString *text : {&Auteur, &Commentaires, &Texte3, &Texte4, &Titre})
        WriteZString(f, *text);
}

// Fills the fields directly, without notifying; a throw midway leaves the earlier texts already
// replaced.
void TDocumentObject::ReadSection(BinaryReader &f, TDocumentObject &to)
{
    for (QString *text : {&to.Auteur, &to.Commentaires, &to.Texte3, &to.Texte4, &to.Titre})
        ReadZString(f, *text);
}

void TDocumentObject::LoadFrom(const TDocumentObject &from)
{
    SetAuteur(from.Auteur);
    SetCommentaires(from.Commentaires);
    SetTexte3(from.Texte3);
    SetTexte4(from.Texte4);
    SetTitre(from.Titre);
}

// Bypasses the setters, so nothing is marked modified, and looks the login name up again.
void TDocumentObject::reset()
{
    *this = TDocumentObject();
}

TDocumentObject &documentObject()
{
    static TDocumentObject summary;
    return summary;
}

bool DocumentModifiedNotifierSet()
{
    return bool(modifiedNotifier());
}

void SetDocumentModifiedNotifier(std::function<void()> notifier)
{
    modifiedNotifier() = std::move(notifier);
}

} // namespace jorvane
