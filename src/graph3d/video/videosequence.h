#pragma once
// The video recording of a 3D window: what its "Vidéo" menu, its redraws and its status bar
// share, and the work of that menu's commands once their file dialogs have answered. The
// window owns one, hands it every picture it renders, and asks it what the menu may offer.
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

#include "common/canvas/colors.h"
#include "platform/avirecorder.h"

class QWidget;

namespace jorvane {

// Which items of "Vidéo" can be used.
struct TVideoMenuStates {
    bool StartVideoRec = false;
    bool EndVideoRecAndPreview = false;
    bool EndVideoRec = false;
    bool AddVideoFrame = false;
    bool VideoPreview = false;
};

class TVideoSequence {
public:
    TVideoSequence();
    // A sequence still open when its window goes keeps its file, as ending it would.
    ~TVideoSequence();
    TVideoSequence(const TVideoSequence &) = delete;
    TVideoSequence &operator=(const TVideoSequence &) = delete;

    bool VideoRecording = false;
    uint8_t VideoMode = 0; // 0: every redraw adds a frame; 1: frames are added on request
    int VideoFramesPerSecond = 25;
    int VideoQuality = 75; // 1 .. 100, 100 for uncompressed frames
    TAviCompressOptions VideoCompressOptions;
    int VideoFrameCount = 0; // frames of the current (or last) sequence
    // Set only during the quick redraw that adding the current picture asks for.
    bool AddVideoFrameRequest = false;
    TAVIRecorder AVIRecorder1;

    // Manual mode: the picture shown may be added. The window's status-bar button follows it
    // through OnCanAddVideoFrame.
    bool CanAddVideoFrame() const { return canAddVideoFrame_; }
    void SetCanAddVideoFrame(bool value);
    std::function<void(bool canAdd)> OnCanAddVideoFrame;

    // Starts a sequence into the file name the save dialog gave (already made ".avi" by
    // VideoRecordingFileName; empty: nothing happens), after the options dialog, with frames
    // of pictureSize. False, quietly, when the file cannot be made: the window stays idle.
    bool Start(QWidget *owner, const QString &fileName, QSize pictureSize);
    // "Options de la séquence vidéo" on the window's values; true when confirmed.
    bool ShowAviOptionsDialog(QWidget *owner);
    // After a redraw (quick or full) that rendered picture. In automatic mode the picture is
    // added; in manual mode only the quick redraw of a request adds it, the others let the
    // user add the picture now shown. No frame while a function is highlighted in the scene,
    // nor for a quick redraw that skips its frame. True when a frame was added.
    bool FrameRendered(const QImage &picture, bool quickRedraw, bool skipVideoFrame = false,
                       bool highlighted = false);
    // Adds the picture now shown (manual mode), rendering it again through quickRedraw, which
    // calls FrameRendered; at most once until the next redraw.
    void AddCurrentFrame(const std::function<void()> &quickRedraw);
    // Ends the sequence, keeping its file; the file's name.
    QString End();
    // Ends the sequence and plays it; false when the player failed.
    bool EndAndPreview(QWidget *owner);
    // The states of the menu as it opens; while idle, the count of the last sequence is reset.
    TVideoMenuStates MenuPopup();
    // The states of the items as the sequence now stands (the count left as it is).
    TVideoMenuStates ItemStates() const;
    // "%d images  %.2f s" while recording, empty otherwise.
    QString StatusText() const;

    // A frame the disk or the size bound refused ended the sequence (its file keeps the
    // frames before): after the redraw the window shows "Enregistrement impossible!" once.
    bool WriteFailurePending() const { return !failedFile_.isEmpty(); }
    void ShowWriteFailure(TColor windowColor);

private:
    bool canAddVideoFrame_ = false;
    QString failedFile_;
};

} // namespace jorvane
