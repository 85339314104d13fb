#include "state/shortcut_catalog.h"

#include "languages/languages.h"
#include "state/camera_view/camera_detail_page_state.h"
#include "state/clips/watch_clip_screen_state.h"
#include "state/home/home_page_state.h"
#include "state/shortcut_registry.h"
#include "state/wall/wall_page_state.h"

#include <QDebug>

#include <array>
#include <tuple>

namespace merova {

namespace {

using Label = QString (Languages::*)() const;
using Enabled = std::function<bool()>;

constexpr double kSeekStepSeconds = 10;

std::function<QString(const Languages&)> text(Label label) {
    return [label](const Languages& texts) { return (texts.*label)(); };
}

void add(ShortcutRegistry& registry, ShortcutAction action) {
    const QString name = action.name;
    if (!registry.add(std::move(action)))
        qWarning().noquote() << "shortcut refused, its name or key is taken:" << name;
}

void addHelp(ShortcutRegistry& registry) {
    add(registry, {QStringLiteral("help"),
                   {QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_Question)},
                   text(&Languages::shortcutHelp),
                   {},
                   [&registry] { registry.requestHelp(); }});
}

// The digits 1 to 5 pick the speeds in the order of the speed buttons.
template <typename State> void addSpeeds(ShortcutRegistry& registry, State& state, Enabled enabled) {
    constexpr std::array digits = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5};
    static_assert(std::size(State::kPlaybackSpeeds) == digits.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const double rate = State::kPlaybackSpeeds[i];
        add(registry, {QStringLiteral("speed%1x").arg(rate),
                       {QKeySequence(digits[i]), QKeySequence(Qt::KeypadModifier | digits[i])},
                       [rate](const Languages& texts) {
                           return texts.shortcutSpeed().arg(QStringLiteral("%1x").arg(rate));
                       },
                       enabled,
                       [&state, rate] { state.setPlaybackSpeed(rate); }});
    }
}

// When the keys of a video screen may run: pausing, taking a snapshot, and the rest of playback
// (speeds and 10 s steps). Empty: always.
struct PlaybackConditions {
    Enabled pause;
    Enabled snapshot;
    Enabled playback;
};

// The keys both video screens share.
template <typename State>
void addPlaybackKeys(ShortcutRegistry& registry, State& state, const PlaybackConditions& when) {
    add(registry, {QStringLiteral("pauseResume"),
                   {QKeySequence(Qt::Key_Space)},
                   text(&Languages::shortcutPauseResume),
                   when.pause,
                   [&state] { state.togglePause(); }});
    add(registry, {QStringLiteral("fullScreen"),
                   {QKeySequence(Qt::Key_F)},
                   text(&Languages::shortcutFullScreen),
                   {},
                   [&state] { state.toggleFullScreen(); }});
    add(registry, {QStringLiteral("snapshot"),
                   {QKeySequence(Qt::Key_S)},
                   text(&Languages::shortcutSnapshot),
                   when.snapshot,
                   [&state] { state.takeSnapshot(); }});
    addSpeeds(registry, state, when.playback);
    for (const auto& [name, key, label, seconds] :
         {std::tuple(QStringLiteral("seekBack"), Qt::Key_Left, &Languages::shortcutSeekBack,
                     -kSeekStepSeconds),
          std::tuple(QStringLiteral("seekForward"), Qt::Key_Right, &Languages::shortcutSeekForward,
                     kSeekStepSeconds)}) {
        add(registry, {name, {QKeySequence(key)}, text(label), when.playback, [&state, seconds = seconds] {
                           state.seekBy(seconds);
                       }});
    }
}

// The digital zoom of the picture: + and - (either row), 0 for the whole picture.
void addVideoZoom(ShortcutRegistry& registry, VideoZoom& zoom) {
    add(registry, {QStringLiteral("videoZoomIn"),
                   {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
                    QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},
                   text(&Languages::shortcutVideoZoomIn),
                   [&zoom] { return zoom.factor() < VideoZoom::kMaxFactor; },
                   [&zoom] { zoom.zoomIn(); }});
    add(registry, {QStringLiteral("videoZoomOut"),
                   {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)},
                   text(&Languages::shortcutVideoZoomOut),
                   [&zoom] { return zoom.isZoomed(); },
                   [&zoom] { zoom.zoomOut(); }});
    add(registry, {QStringLiteral("videoZoomReset"),
                   {QKeySequence(Qt::Key_0), QKeySequence(Qt::KeypadModifier | Qt::Key_0)},
                   text(&Languages::shortcutVideoZoomReset),
                   [&zoom] { return zoom.isZoomed(); },
                   [&zoom] { zoom.reset(); }});
}

// A frame back and forward with the comma and the full stop, as most players have it.
template <typename State> void addFrameSteps(ShortcutRegistry& registry, State& state) {
    for (const auto& [name, key, label, forward] :
         {std::tuple(QStringLiteral("frameBack"), Qt::Key_Comma, &Languages::shortcutFrameBack, false),
          std::tuple(QStringLiteral("frameForward"), Qt::Key_Period, &Languages::shortcutFrameForward,
                     true)}) {
        add(registry, {name,
                       {QKeySequence(key)},
                       text(label),
                       [&state] { return state.canStepFrames(); },
                       [&state, forward = forward] { state.stepFrame(forward); }});
    }
}

template <typename State> void addBack(ShortcutRegistry& registry, State& state) {
    add(registry, {QStringLiteral("back"),
                   {QKeySequence(Qt::Key_Escape)},
                   text(&Languages::shortcutBack),
                   {},
                   [&state] { state.requestBack(); }});
}

} // namespace

void addHomeShortcuts(ShortcutRegistry& registry, HomePageState& state) {
    addHelp(registry);
    add(registry, {QStringLiteral("openCamera"),
                   {QKeySequence(Qt::Key_Return), QKeySequence(Qt::KeypadModifier | Qt::Key_Enter),
                    QKeySequence(Qt::Key_Space)},
                   text(&Languages::shortcutOpenCamera),
                   {},
                   [&state] { state.openFocusedCamera(); }});
    add(registry, {QStringLiteral("openWall"),
                   {QKeySequence(Qt::Key_W)},
                   text(&Languages::shortcutOpenWall),
                   {},
                   [&state] { state.openWall(); }});
    add(registry, {QStringLiteral("search"),
                   {QKeySequence(Qt::ControlModifier | Qt::Key_F)},
                   text(&Languages::searchCameras),
                   {},
                   [&state] { state.startSearch(); }});
    add(registry, {QStringLiteral("clearSearch"),
                   {QKeySequence(Qt::Key_Escape)},
                   text(&Languages::shortcutClearSearch),
                   {},
                   [&state] { state.clearSearch(); }});
}

void addCameraViewShortcuts(ShortcutRegistry& registry, CameraDetailPageState& state) {
    const auto recorded = [&state] { return !state.isLiveMode(); };
    const auto timeline = [&state] { return state.showsTimeline(); };
    addHelp(registry);
    addPlaybackKeys(registry, state, {recorded, {}, recorded});
    add(registry,
        {QStringLiteral("goLive"), {QKeySequence(Qt::Key_L)}, text(&Languages::goLive), recorded, [&state] {
             state.goLive();
         }});
    add(registry,
        {QStringLiteral("zoomIn"),
         {QKeySequence(Qt::ControlModifier | Qt::Key_Plus), QKeySequence(Qt::ControlModifier | Qt::Key_Equal),
          QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
         text(&Languages::shortcutZoomIn),
         timeline,
         [&state] { state.zoomTimeline(true); }});
    add(registry, {QStringLiteral("zoomOut"),
                   {QKeySequence(Qt::ControlModifier | Qt::Key_Minus),
                    QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
                   text(&Languages::shortcutZoomOut),
                   timeline,
                   [&state] { state.zoomTimeline(false); }});
    addVideoZoom(registry, state.playback().zoom());
    addFrameSteps(registry, state);
    add(registry,
        {QStringLiteral("infoPanel"),
         {QKeySequence(Qt::Key_I)},
         text(&Languages::shortcutInfoPanel),
         {},
         [&state] { state.view().isInfoPanelOpen ? state.flipInfoPanel() : state.showCameraInfo(); }});
    add(registry,
        {QStringLiteral("clipCreator"),
         {QKeySequence(Qt::Key_C)},
         text(&Languages::shortcutClipCreator),
         {},
         [&state] { state.view().isClipCreatorOpen ? state.flipClipCreator() : state.showClipCreator(); }});
    add(registry, {QStringLiteral("clipList"),
                   {QKeySequence(Qt::Key_K)},
                   text(&Languages::shortcutClipList),
                   {},
                   [&state] { state.view().isClipListOpen ? state.flipClipList() : state.showClipList(); }});
    addBack(registry, state);
}

void addClipPlayerShortcuts(ShortcutRegistry& registry, WatchClipScreenState& state) {
    const auto playing = [&state] { return state.isClipPlaying(); };
    addHelp(registry);
    addPlaybackKeys(registry, state,
                    {[&state] { return state.isClipPlaying() || state.isPaused(); }, playing, playing});
    addVideoZoom(registry, state.playback().zoom());
    addFrameSteps(registry, state);
    addBack(registry, state);
}

void addWallShortcuts(ShortcutRegistry& registry, WallPageState& state) {
    addHelp(registry);
    // 1, 2 and 3 pick the layouts in the order of the layout switch.
    constexpr std::array digits = {Qt::Key_1, Qt::Key_2, Qt::Key_3};
    const QVector<WallLayout> layouts = WallLayout::all();
    const std::array<Label, 3> names = {&Languages::wallLayoutSingle, &Languages::wallLayoutFour,
                                        &Languages::wallLayoutNine};
    for (std::size_t i = 0; i < digits.size() && i < static_cast<std::size_t>(layouts.size()); ++i) {
        const WallLayout layout = layouts[static_cast<qsizetype>(i)];
        const Label name = names[i];
        add(registry,
            {QStringLiteral("layout%1").arg(layout.tileCount()),
             {QKeySequence(digits[i]), QKeySequence(Qt::KeypadModifier | digits[i])},
             [name](const Languages& texts) { return texts.shortcutWallLayout().arg((texts.*name)()); },
             {},
             [&state, layout] { state.setLayout(layout); }});
    }
    addBack(registry, state);
}

} // namespace merova
