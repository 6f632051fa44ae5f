#pragma once
// The picture of a graph window without any selection mark, for what leaves the window (the
// printer, the preview, a picture file, the clipboard): the marks are kept and cleared without
// drawing for the scope's life, then put back and drawn, however the scope ends.
#include <functional>
#include <vector>

namespace jorvane {

struct TGraphObjectTables;
class TSelectObject;

class TUnmarkedScope {
public:
    // unselectAll clears every object's mark without drawing; redrawClean draws the picture
    // without marks, redrawBack with them again. Both run only when something was marked.
    TUnmarkedScope(TGraphObjectTables &tables, bool &graphSelected, const std::function<void()> &unselectAll,
                   const std::function<void()> &redrawClean, std::function<void()> redrawBack);
    ~TUnmarkedScope();
    TUnmarkedScope(const TUnmarkedScope &) = delete;
    TUnmarkedScope &operator=(const TUnmarkedScope &) = delete;
    // Something was marked: the picture was drawn without the marks.
    bool Redrawn() const { return redrawn_; }

private:
    TGraphObjectTables &tables_;
    bool &graphSelected_;
    std::function<void()> redrawBack_;
    std::vector<char> groups_, shapes_, arrows_, texts_;
    TSelectObject *band_ = nullptr;
    bool bandSelected_ = false, wasGraphSelected_ = false, redrawn_ = false;
};

} // namespace jorvane
