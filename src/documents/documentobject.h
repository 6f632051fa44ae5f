#pragma once
// The summary of the current document: author, comments, title and two further texts that
// only travel with the document. One instance for the whole run (documentObject()); the work's
// reset and a New document keep it, opening a document replaces it.
#include <QString>

#include <functional>

#include "common/files/binaryfields.h"

namespace jorvane {

class TDocumentObject
{
public:
    TDocumentObject();

    QString Auteur;       // the login name of the user at start-up
    QString Commentaires;
    QString Texte3;
    QString Texte4;
    QString Titre;

    // Each stores its text; a text that differs from the stored one (case-sensitive) marks
    // the document modified, except while a document loads.
    void SetAuteur(const QString &text);
    void SetCommentaires(const QString &text);
    void SetTexte3(const QString &text);
    void SetTexte4(const QString &text);
    void SetTitre(const QString &text);

    // The section: the five texts, each then a 0 byte, in the order author, comments, the two
    // further texts, title. A text is cut at a 0 character it holds.
    void SaveToFile(BinaryWriter &f) const;
    // Reads the five texts into to (nothing else changes); throws BinaryFieldError when the
    // data ends before the fifth text's 0 byte.
    static void ReadSection(BinaryReader &f, TDocumentObject &to);
    // Passes the texts of from through the setters.
    void LoadFrom(const TDocumentObject &from);

    // Back to the values of start-up.
    void reset();
};

TDocumentObject &documentObject();

// The notifier the setters call to mark the document modified (the window layer installs it;
// none: nothing is marked).
void SetDocumentModifiedNotifier(std::function<void()> notifier);
bool DocumentModifiedNotifierSet();

// The login name of the user (the password database, else USER); empty when neither tells.
QString CurrentUserName();

} // namespace jorvane
