#pragma once
// The example entries of the operators: a text of groups, one per operator template, each with
// its numeric examples (expressions to evaluate) and graph examples (a domain line and an
// expression to plot). Repeated requests cycle through the examples of an operator.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace jorvane {

struct TOperatorExample {
    bool Found = false;
    QString Text;
    int Index = 0; // 1-based among the Count examples of that kind
    int Count = 0;
    // Graph examples: the domain line "xmin xmax ymin ymax xstep ystep", read by ParseSixReals.
    QString DomainText;
};

struct OperatorExamples {
    QStringList Lines;
    // Next numeric and next graph example of each group.
    std::vector<std::array<int, 2>> ExampleCursors;
    int LastNumericExampleGroup = -1;
    int LastNumericExampleCount = 0;
    int LastGraphExampleGroup = -1;
    int LastGraphExampleCount = 0;
    // The folder that holds "exemples" with the example table files.
    QString ProgramFolder;
    void reset() { *this = OperatorExamples(); }
};
OperatorExamples &operatorExamples();

// Takes the examples text and sets every cursor to the first example.
void LoadExamplesText(const QString &text);
// Reads the examples text from a file; false (and nothing changed) when it cannot be read.
bool LoadExamplesFile(const QString &path);

// kind 0: a numeric example, 1: a graph example.
TOperatorExample FindOperatorExample(const QString &operatorText, int kind);
TOperatorExample GetNumericExample(int group);
TOperatorExample GetGraphExample(int group);
QString BuildPointHistExample(int n);

} // namespace jorvane
