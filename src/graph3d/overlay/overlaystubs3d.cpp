// Entry points of the overlay objects not built yet.
#include "graph3d/window/tfgraphiques3d.h"

namespace jorvane {

// Answers calls on overlay objects with fixed, neutral results: no body here reads or changes the
// window's state. Actions return at once, queries give an empty, zero or false value, and methods
// that report through a reference write it before returning. Callers can therefore make these
// calls in any order and get the same answers.
void TFGraphiques3D::InsertObject(int, int) {}
void TFGraphiques3D::EndInsertion(int, int) {}
void TFGraphiques3D::AddFreeShapePoint(int, int, bool) {}
void TFGraphiques3D::FinishFreeShape() {}
// The flag is written even though nothing is hit, so a value left in the caller's variable cannot
// pass for a hit.
void TFGraphiques3D::ObjectMouseDown(bool &hit, int, int) { hit = false; }
void TFGraphiques3D::ObjectMouseMove(int, int, bool &over) { over = false; }
void TFGraphiques3D::ObjectMouseUp() {}
std::vector<TOverlayHit> TFGraphiques3D::ObjectsAt(int, int) { return {}; }
int TFGraphiques3D::FindIOriginInTabBase(int, TGraphObjectType) const { return 0; }
void TFGraphiques3D::UnSelectImageObjectsWithoutDrawing() {}
void TFGraphiques3D::UnselectImageObjects() {}
void TFGraphiques3D::SelectAllImageObjects() {}
void TFGraphiques3D::UnCheckTBToolBarInsererItems() {}
void TFGraphiques3D::TBItemRectangleObjectToolBarClick(QAction *) {}
bool TFGraphiques3D::ArmToolByCode(int) { return false; }
void TFGraphiques3D::RedrawObjects(bool) {}
void TFGraphiques3D::UpdateRegions() {}
void TFGraphiques3D::SetModified() {}
// The pixel is ignored: (120, 45) and (0, 0) both give the point (0, 0).
QPointF TFGraphiques3D::PixelToWorld(double, double) const { return {}; }
bool TFGraphiques3D::EditKeyReceiverFocused() const { return false; }
void TFGraphiques3D::SetEditKeyReceiverFocused() {}
void TFGraphiques3D::TBSubMenuItemEditionPopup() {}
void TFGraphiques3D::TBItemSupprimer1Click() {}
void TFGraphiques3D::EraseObject() {}
void TFGraphiques3D::TBItemSupprFillZoneObjectClick() {}
void TFGraphiques3D::TBItemMettreArrierePlanClick(QAction *) {}
void TFGraphiques3D::TBSubmenuItemObjectOrdreSelect(QMenu *) {}
void TFGraphiques3D::TBSubMenuItemFunctionContainerOnPopup(QMenu *) {}
void TFGraphiques3D::TBItemGroupingObjectClick(QAction *) {}
void TFGraphiques3D::TBItemUnGroupingObjectClick(QAction *) {}
void TFGraphiques3D::TBItemModifyObjectClick() {}
void TFGraphiques3D::coller1Click() {}
void TFGraphiques3D::Copier1Click() {}
void TFGraphiques3D::Couper1Click() {}
void TFGraphiques3D::ToutSelectionner1Click() {}
void TFGraphiques3D::SupprimerGraphClick() {}
void TFGraphiques3D::CouperGraphClick() {}
void TFGraphiques3D::CopyGraphPicture() {}
void TFGraphiques3D::ClearAndAssignBmp(QImage &) {}
// Failure is reported and the image left as it was. PanelOpenPictureFile hands this method on as
// its reader, so a read through it ends as failed there too.
void TFGraphiques3D::Chargerlimage(const QString &, QImage &, bool &failed) { failed = true; }
void TFGraphiques3D::CreateBitMapObject(const QString &) {}
void TFGraphiques3D::CreateTextObject() {}

} // namespace jorvane
