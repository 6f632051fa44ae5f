#pragma once
// The history window: an editable text of everything computed and drawn since the start, one
// record per analysed entry, quick x/y operation and stored operator; searched, printed and
// saved as a plain text file. Records made before it exists wait in the shared data.
#include <QMainWindow>

class QTextEdit;

namespace jorvane {

class TFHistorique : public QMainWindow {
    Q_OBJECT
public:
    explicit TFHistorique(QWidget *parent = nullptr);
    ~TFHistorique() override;

    // Appends a record at the end of the text in the history font (records carry their own
    // line breaks).
    void RichEditHistoriqueAddString(const QString &text);

    QTextEdit *RichEditHistorique = nullptr;
};

// The history window while it exists (nullptr until first opened).
TFHistorique *&FHistoriqueRef();

} // namespace jorvane
