#include "widgets/video_plugins.h"

#include "engine/plugin_registrar.h"
#include "state/app_context.h"

#include <QLoggingCategory>
#include <QPalette>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcVideoPlugins, "merova.video", QtWarningMsg)

class SilentVideoPlayer final : public VideoPlayer {
public:
    // Controls do nothing and the getters give fixed answers: neither playing nor paused, length
    // 0, not seekable.
    void open(const QString&) override {}
    void play() override {}
    void pause() override {}
    void setVolume(double) override {}
    double volume() const override { return 100.0; }
    void setRate(double) override {}
    double rate() const override { return 1.0; }
    bool isPlaying() const override { return false; }
    bool isPaused() const override { return false; }
    void stepFrame(bool) override {}
    double position() const override { return 0.0; }
    double duration() const override { return 0.0; }
    bool isSeekable() const override { return false; }
    void seek(double) override {}
    void dispose() override {}
};

} // namespace

VideoPlugins& VideoPlugins::instance() {
    return *AppContext::instance().ensureChild<VideoPlugins>(
        [](QObject* context) { return new VideoPlugins(context); });
}

VideoPlugins::VideoPlugins(QObject* parent) : QObject(parent) {}

// Both pointers are replaced together. They are QPointers, so a plug-in destroyed later reads as
// null and the create methods fall back again.
void VideoPlugins::use(const PluginRegistrar& registrar) {
    m_library = registrar.find<VideoPlayerLibrary>();
    m_output = registrar.find<VideoOutput>();
}

std::unique_ptr<VideoPlayer> VideoPlugins::createPlayer() const {
    if (m_library) {
        // The library is initialised before each player is asked for. If it returns none, the
        // silent player takes over just as when there is no library.
        m_library->ensureInitialized();
        if (auto player = m_library->createPlayer())
            return player;
    }
    qCWarning(lcVideoPlugins) << "no video player library: nothing will play";
    return std::make_unique<SilentVideoPlayer>();
}

// The fallback surface has a parent as well as a unique_ptr: the holder has to release or destroy
// it before the parent goes, or it would be deleted twice.
std::unique_ptr<QWidget> VideoPlugins::createSurface(VideoPlayer& player, QWidget* parent) const {
    if (m_output) {
        if (auto surface = m_output->createSurface(player, parent))
            return surface;
    }
    auto surface = std::make_unique<QWidget>(parent);
    // A plain child widget does not paint its palette's background unless asked to, so the black
    // would not show without this.
    surface->setAutoFillBackground(true);
    QPalette colours = surface->palette();
    colours.setColor(QPalette::Window, Qt::black);
    surface->setPalette(colours);
    return surface;
}

} // namespace merova
