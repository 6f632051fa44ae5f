#pragma once
// The options of the text export of value tables that do not depend on the kinds of function
// (layout, header lines, number type, width and precision); each graph window adds its columns.
namespace jorvane {

struct TTabSaveFormat {
    bool BTabSaveJFormat = true, BTabSaveName = false, BTabSaveNumber = false, BTabSaveGeneral = false,
         BTabSaveFixe = false, BTabSaveScientifique = true;
    int TabSavePrecision = 15, TabSaveTaille = 21;
    bool BTabSaveDescription = false;
};

} // namespace jorvane
