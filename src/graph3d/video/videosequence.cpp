/*
 * Runs one recording at a time, from its options to the closed file. Start opens the recorder;
 * redraws then hand their pictures to FrameRendered, which adds or ignores them, or ends the
 * sequence when the recorder fails. In manual mode AddCurrentFrame raises a request flag and
 * redraws, so its frame comes back through FrameRendered too. VideoRecording governs what the
 * redraws, the menu and the status text do, and failedFile_ keeps the name of a failed file until
 * ShowWriteFailure reports it.
 */
#include "graph3d/video/videosequence.h"

#include <algorithm>
#include <exception>

#include "common/text/numberformat.h"
#include "controls/pictures/picturesave.h"
#include "graph3d/video/avisaveoptions.h"
#include "graph3d/video/videopreview.h"

namespace jorvane {

TVideoSequence::TVideoSequence()
{
    // The save dialog has asked before a file is replaced, and frames keep the picture's
    // own size.
    AVIRecorder1.OverWritePrompt = false;
    AVIRecorder1.SetSizeRestriction(srNoRestriction);
}

TVideoSequence::~TVideoSequence()
{
    OnCanAddVideoFrame = nullptr; // the window may be gone already
    if (VideoRecording)
        End();
}

void TVideoSequence::SetCanAddVideoFrame(bool value)
{
    // Stored before the callback runs, so a listener asking CanAddVideoFrame() gets the new value;
    // the callback runs even when the value is unchanged.
    canAddVideoFrame_ = value;
    if (OnCanAddVideoFrame)
        OnCanAddVideoFrame(value);
}

bool TVideoSequence::ShowAviOptionsDialog(QWidget *owner)
{
    VideoCompressOptions.dwFlags = 0;
    VideoCompressOptions.fccType = MakeFourCC("vids");
    // These defaults are filled in only while no handler is set, and they stay even when the
    // dialog is cancelled.
    if (VideoCompressOptions.fccHandler == 0) {
        VideoCompressOptions.fccHandler = MakeFourCC("MSVC");
        VideoCompressOptions.dwQuality = 7500;
    }
    TAviSaveOptionsDialog dialog(owner);
    dialog.FPS = VideoFramesPerSecond;
    dialog.CompressOptions = VideoCompressOptions;
    dialog.ManualFrames = VideoMode == 1;
    dialog.Quality = VideoQuality;
    if (!dialog.execute())
        return false;
    VideoFramesPerSecond = dialog.FPS;
    VideoCompressOptions = dialog.CompressOptions;
    VideoMode = dialog.ManualFrames ? 1 : 0;
    VideoQuality = dialog.Quality;
    if (VideoQuality == 100)
        VideoCompressOptions.fccHandler = MakeFourCC("DIB ");
    return true;
}

bool TVideoSequence::Start(QWidget *owner, const QString &fileName, QSize pictureSize)
{
    // Refusing here leaves a running sequence and its recorder settings untouched.
    if (VideoRecording || fileName.isEmpty())
        return false;
    try {
        // A cancelled options dialog records with the options as they were.
        ShowAviOptionsDialog(owner);
        TAVIRecorder &r = AVIRecorder1;
        r.UseOwnCompressOptions = true;
        r.OwnCompressOptions = VideoCompressOptions;
        r.FPS = uint8_t(VideoFramesPerSecond);
        r.AviCompressionQuality = uint8_t(VideoQuality);
        r.Compressor = VideoQuality >= 100 ? TAVICompressor::acNone : TAVICompressor::acShowDialog;
        r.Filename = fileName;
        r.SetWidth(pictureSize.width());
        r.SetHeight(pictureSize.height());
        // A failure left from the previous sequence must not be reported for this one.
        failedFile_.clear();
        const bool created = r.CreateAviFile();
        SetCanAddVideoFrame(false);
        VideoRecording = created;
    } catch (const std::exception &) {
        // The file or its stream could not be made: the window stays idle, unasked.
        VideoRecording = false;
        SetCanAddVideoFrame(false);
    }
    if (!VideoRecording)
        return false;
    VideoFrameCount = 0;
    if (VideoMode == 1)
        SetCanAddVideoFrame(true); // the picture now shown may be the first frame
    return true;
}

bool TVideoSequence::FrameRendered(const QImage &picture, bool quickRedraw, bool skipVideoFrame,
                                   bool highlighted)
{
    if (!VideoRecording || highlighted || (quickRedraw && skipVideoFrame))
        return false;
    AVIRecorder1.SetWidth(picture.width());
    AVIRecorder1.SetHeight(picture.height());
    // Manual mode needs both the quick redraw and the request: a full redraw, even one made during
    // a request, only offers the picture for adding.
    if (VideoMode == 1 && !(quickRedraw && AddVideoFrameRequest)) {
        SetCanAddVideoFrame(true);
        return false;
    }
    bool added = false;
    try {
        added = AVIRecorder1.Recording() && AVIRecorder1.AddBitmapFrame(picture);
    } catch (const std::exception &) {
        added = false;
    }
    // Read from the recorder after success and failure alike, instead of being counted here.
    VideoFrameCount = AVIRecorder1.FrameIndex();
    if (added)
        return true;
    // The recorder has ended the file with the frames it holds; the sequence ends with it.
    failedFile_ = AVIRecorder1.OpenedFilename();
    VideoRecording = false;
    if (AVIRecorder1.Recording())
        AVIRecorder1.CloseAviFile();
    SetCanAddVideoFrame(false);
    return false;
}

void TVideoSequence::AddCurrentFrame(const std::function<void()> &quickRedraw)
{
    if (VideoRecording && canAddVideoFrame_ && quickRedraw) {
        // The destructor lowers the flag even if quickRedraw throws; left raised, later quick
        // redraws would add frames unasked.
        struct Request {
            bool &flag;
            explicit Request(bool &f) : flag(f) { flag = true; }
            ~Request() { flag = false; }
        } request(AddVideoFrameRequest);
        quickRedraw();
    }
    SetCanAddVideoFrame(false); // again after the next redraw that changes the picture
}

QString TVideoSequence::End()
{
    // The name is taken before closing, as it serves both as the result and for the failure
    // message.
    const QString name = AVIRecorder1.OpenedFilename();
    VideoRecording = false;
    if (AVIRecorder1.Recording()) {
        bool kept = false;
        try {
            kept = AVIRecorder1.CloseAviFile();
        } catch (const std::exception &) {
            kept = false;
        }
        // A file that could not be put in place is lost: the user must hear of it.
        if (!kept)
            failedFile_ = name;
    }
    SetCanAddVideoFrame(false);
    return name;
}

bool TVideoSequence::EndAndPreview(QWidget *owner)
{
    // End() runs first, as the argument, so the recorder is closed before the player opens the
    // file.
    return PlayVideoFile(owner, End());
}

TVideoMenuStates TVideoSequence::MenuPopup()
{
    if (!VideoRecording)
        VideoFrameCount = 0;
    return ItemStates();
}

TVideoMenuStates TVideoSequence::ItemStates() const
{
    TVideoMenuStates states;
    states.StartVideoRec = !VideoRecording;
    // A sequence without frames can be ended but not previewed.
    states.EndVideoRecAndPreview = VideoRecording && VideoFrameCount > 0;
    states.EndVideoRec = VideoRecording;
    states.AddVideoFrame = VideoRecording && canAddVideoFrame_ && VideoMode == 1;
    states.VideoPreview = !VideoRecording;
    return states;
}

QString TVideoSequence::StatusText() const
{
    if (!VideoRecording)
        return QString();
    // At least 1, to avoid dividing by zero; 40 images at 25 per second give 40 / 25 = 1.6 s.
    const int rate = std::max<int>(AVIRecorder1.FPS, 1);
    return QStringLiteral("%1 images  %2 s")
        .arg(VideoFrameCount)
        .arg(FormatFixed(double(VideoFrameCount) / rate, 2));
}

void TVideoSequence::ShowWriteFailure(TColor windowColor)
{
    if (failedFile_.isEmpty())
        return;
    // Copied and cleared before the message is shown, so a call arriving while it is open finds
    // nothing pending and does not repeat it.
    const QString name = failedFile_;
    failedFile_.clear();
    ShowCannotWritePicture(name, windowColor);
}

} // namespace jorvane
