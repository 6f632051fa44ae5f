/*
 * Settles a recording's file name before anything is opened; an empty result makes
 * TVideoSequence::Start return false without showing its options dialog.
 */
#include "graph3d/video/videorecording.h"

#include <QFileInfo>

#include "controls/pictures/picturesave.h"

namespace jorvane {

QString VideoRecordingFileName(const QString &chosen)
{
    if (chosen.isEmpty() || QFileInfo(chosen).fileName() == QStringLiteral(".avi"))
        return QString();
    const QString forced = ForcePictureExtension(chosen, QStringLiteral("avi"));
    return ConfirmForcedName(chosen, forced) ? forced : QString();
}

} // namespace jorvane
