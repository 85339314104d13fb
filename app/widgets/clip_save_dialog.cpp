/*
 * Asks where a clip should go, starts its download and shows a small card in the window that
 * follows it. A save runs in order: a usable file name is settled, the system dialog turns it into
 * a path, the application context's downloads start the transfer, and the card connects to that
 * download's signals. The card only observes: it holds a guarded pointer, and closing it after the
 * end leaves the download untouched. One ended flag, set by cancelling or by the finish signal,
 * makes every later signal a no-op.
 */
#include "widgets/clip_save_dialog.h"

#include "languages/languages.h"
#include "services/clip_download.h"
#include "state/app_context.h"
#include "utilities/file_names.h"
#include "widgets/overlay_layer.h"
#include "widgets/plain_label.h"
#include "widgets/theme/styles.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>

namespace merova {
namespace {

constexpr int kCardWidth = 360;
constexpr int kMargin = 16;
// Below the pages' title bars, clear of the camera view's controls along the bottom.
constexpr int kTopInset = 64;
// The bar counts in thousandths, so one step is a tenth of a percent whatever the clip's size.
constexpr int kBarSteps = 1000;

// Takes the videos folder, then the downloads folder, then home. Qt can name a standard folder
// that does not exist on disk, so each candidate must also be a directory.
QString defaultFolder() {
    for (const auto location : {QStandardPaths::MoviesLocation, QStandardPaths::DownloadLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

} // namespace

std::optional<QString> askClipSavePath(QWidget* window, const QString& defaultName) {
    const Languages& texts = Languages::of(window);
    const QString suffix = QFileInfo(defaultName).suffix();
    // The filter follows the offered name: "clip.mp4" gives a "*.mp4" filter, and a name without a
    // suffix gives none, which leaves the dialog unfiltered.
    const QString filter =
        suffix.isEmpty() ? QString() : QStringLiteral("%1 (*.%2)").arg(texts.clipSaveVideoFiles(), suffix);
    const QString path = QFileDialog::getSaveFileName(window, texts.clipSaveDialogTitle(),
                                                      QDir(defaultFolder()).filePath(defaultName), filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

// The download starts even without a window; then there is no card and the result is null. The
// card is attached to the top-level window, so it outlasts the page that asked for it.
ClipSaveCard* startClipSave(QWidget* window, const QUrl& url, const QString& path) {
    ClipDownload* download = AppContext::instance().clipDownloads().start(url, path);
    return window ? new ClipSaveCard(window->window(), download) : nullptr;
}

void saveClip(QWidget* window, QString fileUrl, QString defaultName) {
    const QUrl url(fileUrl);
    QString name = sanitizedFileName(defaultName);
    // The URL's path excludes the query, so its last segment can serve as a name when the caller's
    // is empty after sanitizing.
    if (name.isEmpty())
        name = sanitizedFileName(QFileInfo(url.path()).fileName());
    // A playlist is saved as the MP4 it is remuxed into.
    if (name.isEmpty() || ClipDownload::isHlsUrl(QUrl::fromLocalFile(name)))
        name = QFileInfo(name).completeBaseName().isEmpty()
                   ? QStringLiteral("clip.mp4")
                   : QFileInfo(name).completeBaseName() + QStringLiteral(".mp4");
    const auto path = askClipSavePath(window, name);
    if (!path)
        return;
    startClipSave(window, url, *path);
}

// The download must not be null here, since its target path is read at once; later uses check the
// guarded pointer. Closing deletes the card, which also drops its signal connections.
ClipSaveCard::ClipSaveCard(QWidget* window, ClipDownload* download)
    : QWidget(window), m_download(download), m_fileName(QFileInfo(download->targetPath()).fileName()),
      m_title(new QLabel(this)), m_status(plainLabel(this)), m_bar(new QProgressBar(this)),
      m_button(new QPushButton(this)) {
    setObjectName(QStringLiteral("clipSaveCard"));
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(theme::clipSaveCardStyle());
    layOut();
    connectSignals();
    window->installEventFilter(this);
    placeInWindow();
    show();
    // Above the pages, like the other messages of the window; a dialog opened later leaves room for it.
    OverlayLayer::of(window).addMessage(this);
}

void ClipSaveCard::layOut() {
    const Languages& texts = Languages::of(this);
    m_title->setObjectName(QStringLiteral("clipSaveTitle"));
    m_title->setText(texts.clipSaving());
    setAccessibleName(texts.clipSaving());
    setAccessibleDescription(m_fileName);
    auto* name = plainLabel(this);
    name->setObjectName(QStringLiteral("clipSaveFile"));
    // The text gets 360 - 2 * 16 = 328 pixels. Eliding in the middle keeps the start of the name
    // and its suffix visible; the accessible description carries the full name.
    name->setText(fontMetrics().elidedText(m_fileName, Qt::ElideMiddle, kCardWidth - 2 * kMargin));
    m_status->setObjectName(QStringLiteral("clipSaveStatus"));
    m_status->setWordWrap(true);
    m_bar->setObjectName(QStringLiteral("clipSaveProgress"));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    // Empty until the size is known: a busy bar would look like a finished one.
    m_bar->setRange(0, kBarSteps);
    m_bar->setValue(0);
    m_status->setText(QStringLiteral("…"));
    m_button->setObjectName(QStringLiteral("clipSaveButton"));
    m_button->setText(texts.clipSaveCancel());

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_button);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, 12, kMargin, 8);
    column->setSpacing(6);
    column->addWidget(m_title);
    column->addWidget(name);
    column->addWidget(m_bar);
    column->addWidget(m_status);
    column->addLayout(buttonRow);
    setFixedWidth(kCardWidth);
}

void ClipSaveCard::connectSignals() {
    connect(m_button, &QPushButton::clicked, this, [this] {
        // Once the download has ended or its object is gone, the same button merely closes the
        // card.
        if (!m_ended && m_download) {
            m_ended = true; // the card goes now; the download's end is no longer shown
            m_download->cancel();
        }
        close();
    });
    if (m_download) {
        connect(m_download, &ClipDownload::progress, this, &ClipSaveCard::showProgress);
        connect(m_download, &ClipDownload::speedChanged, this, &ClipSaveCard::showSpeed);
        connect(m_download, &ClipDownload::finished, this, &ClipSaveCard::showEnd);
    }
}

// Hours appear only when there are some: 65 gives "1:05", while 3723 gives 1 hour, 62 % 60 = 2
// minutes and 3 seconds, "1:02:03".
QString ClipSaveCard::formatTimeLeft(qint64 seconds) {
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    const QString tail = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(tail);
    return QStringLiteral("%1:%2").arg(minutes).arg(tail);
}

void ClipSaveCard::showProgress(qint64 received, qint64 total) {
    if (m_ended)
        return;
    // A total of zero or less means the size is unknown, and the bar stays as it was.
    if (total > 0) {
        m_bar->setRange(0, kBarSteps);
        // Multiplying before dividing keeps the fraction in integer arithmetic: 5,000,000 of
        // 20,000,000 bytes gives step 250. Capping received at the total keeps the value within
        // 1000.
        m_bar->setValue(static_cast<int>(std::min<qint64>(received, total) * kBarSteps / total));
    }
}

void ClipSaveCard::showSpeed(double bytesPerSecond, qint64 secondsLeft) {
    if (m_ended)
        return;
    const Languages& texts = Languages::of(this);
    QString text = texts.clipSaveSpeed().arg(QLocale().formattedDataSize(
        static_cast<qint64>(bytesPerSecond), 1, QLocale::DataSizeTraditionalFormat));
    // A negative time means there is no estimate, so the speed stands alone.
    if (secondsLeft >= 0)
        text += QStringLiteral(" · ") + texts.clipSaveTimeLeft().arg(formatTimeLeft(secondsLeft));
    m_status->setText(text);
}

void ClipSaveCard::showEnd(bool ok, const QString& errorText) {
    if (m_ended)
        return;
    // Set first, so that late progress or speed signals cannot overwrite the final text.
    m_ended = true;
    const Languages& texts = Languages::of(this);
    m_title->setText(ok ? texts.clipSaved() : texts.clipSaveFailed());
    setAccessibleName(m_title->text());
    // Success shows the full path in the platform's separators, or just the file name if the
    // download object is gone.
    m_status->setText(ok ? QDir::toNativeSeparators(m_download ? m_download->targetPath() : m_fileName)
                         : errorText);
    m_bar->setVisible(false);
    m_button->setText(texts.clipSaveClose());
    adjustSize();
    placeInWindow();
}

// Watches the parent window so the card stays at its right edge on a resize. The event is passed
// on, so the window still handles it.
bool ClipSaveCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeInWindow();
    return QWidget::eventFilter(watched, event);
}

void ClipSaveCard::placeInWindow() {
    const QWidget* window = parentWidget();
    // The width is fixed, so this only fits the height to the current text. In a window 1280 wide
    // the card's left edge lands at 1280 - 360 - 16 = 904.
    adjustSize();
    move(window->width() - width() - kMargin, kTopInset);
}

} // namespace merova
