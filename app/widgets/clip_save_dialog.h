#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace merova {

class ClipDownload;

// Saves a finished clip to disk: asks where (the system's save dialog, offering defaultName in the
// user's videos folder) and starts the download, whose progress card then shows in the window. The
// clips table and the clip player call it; nothing happens when the user picks no file.
void saveClip(QWidget* window, QString fileUrl, QString defaultName);

// The one call of the system's save dialog: the chosen path, or none when the user cancelled.
std::optional<QString> askClipSavePath(QWidget* window, const QString& defaultName);

// Starts saving the URL to the path through the application context's downloads and shows the
// download's card in the window. saveClip without the question, for callers that know the path.
class ClipSaveCard;
ClipSaveCard* startClipSave(QWidget* window, const QUrl& url, const QString& path);

// The progress of one clip download, as a small card at the top right of the window, below the title bar: the
// file's name, a progress bar, the speed and the time left, and Cancel. It does not block the window: a
// download can take minutes, and the user may go on watching or leave the camera view meanwhile
// (the download itself lives on in the application context). At the end it says whether the clip
// was saved, and why not, until the user closes it; Cancel stops the download and closes the card.
class ClipSaveCard final : public QWidget {
    Q_OBJECT
public:
    ClipSaveCard(QWidget* window, ClipDownload* download);

    QLabel* titleLabel() const { return m_title; }
    QLabel* statusLabel() const { return m_status; }
    QProgressBar* progressBar() const { return m_bar; }
    // Cancel while running, Close once ended.
    QPushButton* button() const { return m_button; }

    // "1:05" or "1:02:03".
    static QString formatTimeLeft(qint64 seconds);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void connectSignals();
    void showProgress(qint64 received, qint64 total);
    void showSpeed(double bytesPerSecond, qint64 secondsLeft);
    void showEnd(bool ok, const QString& errorText);
    void placeInWindow();

    QPointer<ClipDownload> m_download;
    QString m_fileName;
    QLabel* m_title;
    QLabel* m_status;
    QProgressBar* m_bar;
    QPushButton* m_button;
    bool m_ended = false;
};

} // namespace merova
