#pragma once
// Assignment of table elements: a line such as t[1;0-2]=5 changes elements of the stored table
// t in place. The windows it updates are reached through an interface, absent without windows.
#include <QString>

namespace jorvane {

class ITableAssignmentWindows {
public:
    virtual ~ITableAssignmentWindows() = default;
    // The operator-table row of the stored table `name` changed: the graph windows mark the
    // functions that depend on it as changed (their cached samples are not reused).
    virtual void StoredOperatorReplaced(const QString &name) = 0;
    // The operator-list window, when it exists, shows its selected entry again.
    virtual void RefreshOperatorList() = 0;
};

// nullptr until the application installs its windows.
ITableAssignmentWindows *&tableAssignmentWindows();

} // namespace jorvane
