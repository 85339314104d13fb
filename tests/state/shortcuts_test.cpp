// The keyboard shortcuts without widgets: the registry's rules, and the keys of the home screen and
// the clip player reaching their state objects.

#include "languages/language_en.h"
#include "languages/language_tr.h"
#include "state/clips/watch_clip_screen_state.h"
#include "state/home/home_page_state.h"
#include "state/shortcut_catalog.h"
#include "state/shortcut_registry.h"

#include "support/fake_video_player.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace merova {
namespace {

// Builds an action with no label and no condition, which is enough for the registry's own rules.
// The counter is held by address, so it has to outlive the registry whose action counts in it.
ShortcutAction action(const char* name, QList<QKeySequence> keys, int* runs = nullptr) {
    return {QString::fromLatin1(name), std::move(keys), {}, {}, [runs] {
                if (runs)
                    ++*runs;
            }};
}

struct RefusalCase {
    const char* name;
    ShortcutAction second;
};

// Adding is all or nothing: a conflict in the name or in one key refuses the whole action.
TEST(ShortcutRegistryTest, RefusesAnActionWhoseNameOrAnyKeyIsTaken) {
    const QKeySequence f(Qt::Key_F);
    const QKeySequence g(Qt::Key_G);
    const QKeySequence h(Qt::Key_H);
    // The registry holds "first" with F and H each time. G is free, so the second case fails by
    // its F alone, the third by its name, and the last because it lists G twice itself.
    const RefusalCase cases[] = {
        {"same key", action("other", {f})},         {"one of its keys", action("other", {g, f})},
        {"same name", action("first", {g})},        {"no key", action("other", {})},
        {"one key twice", action("other", {g, g})},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new registry for each case, so no case depends on what an earlier one left behind.
        ShortcutRegistry registry;
        int firstRuns = 0;
        ASSERT_TRUE(registry.add(action("first", {f, h}, &firstRuns)));
        EXPECT_FALSE(registry.add(c.second));
        ASSERT_EQ(registry.actions().size(), 1u);
        // Nothing of the refused action stays behind: its free keys stay free.
        EXPECT_EQ(registry.find(g), nullptr);
        // The first action keeps its key and still runs, once, after the refusal.
        EXPECT_TRUE(registry.trigger(f));
        EXPECT_EQ(firstRuns, 1);
    }
}

TEST(ShortcutRegistryTest, ADisabledActionDoesNotRun) {
    ShortcutRegistry registry;
    int runs = 0;
    bool enabled = false;
    ShortcutAction paused = action("pause", {QKeySequence(Qt::Key_Space)}, &runs);
    // The condition is asked at each trigger, and it reads the variable by reference, so changing
    // that variable later takes effect without adding the action again.
    paused.enabled = [&enabled] { return enabled; };
    ASSERT_TRUE(registry.add(std::move(paused)));

    // A disabled action and an unknown key give the same answer, false; a caller cannot tell them
    // apart by the result.
    EXPECT_FALSE(registry.trigger(QKeySequence(Qt::Key_Space)));
    EXPECT_FALSE(registry.trigger(QKeySequence(Qt::Key_X)));
    enabled = true;
    // Triggering by name runs the same action as its key does. The count of 1 below also shows
    // that the refused attempts ran nothing.
    EXPECT_TRUE(registry.triggerByName(QStringLiteral("pause")));
    EXPECT_EQ(runs, 1);
}

// Every action of every screen has a label in both languages and its keys are its own.
TEST(ShortcutCatalogTest, EveryScreenDeclaresLabelledActionsWithHelp) {
    // The braces matter: with round brackets this line would declare a function instead of an
    // object.
    HomePageState home{Connectivity()};
    WatchClipScreenState clip(QStringLiteral("http://127.0.0.1:9/clip.mp4"),
                              std::make_unique<test::FakeVideoPlayer>());
    // Declared after the two states, so the registries, whose actions reach into those states, are
    // destroyed first.
    ShortcutRegistry homeKeys;
    ShortcutRegistry clipKeys;
    addHomeShortcuts(homeKeys, home);
    addClipPlayerShortcuts(clipKeys, clip);
    for (const ShortcutRegistry* registry : {&homeKeys, &clipKeys}) {
        ASSERT_NE(registry->find(QKeySequence(Qt::Key_F1)), nullptr);
        // Compares addresses, so F1 and the question mark must lead to one and the same action,
        // not to two alike.
        EXPECT_EQ(registry->find(QKeySequence(Qt::Key_F1)), registry->find(QKeySequence(Qt::Key_Question)));
        // Taken by reference, because find returns the address of the stored action and the
        // comparison below would fail against a copy.
        for (const ShortcutAction& declared : registry->actions()) {
            SCOPED_TRACE(declared.name.toStdString());
            // Ends the test if the label function is missing, as the next lines call it.
            ASSERT_TRUE(declared.label);
            EXPECT_FALSE(declared.label(LanguageEn()).isEmpty());
            EXPECT_FALSE(declared.label(LanguageTr()).isEmpty());
            for (const QKeySequence& key : declared.keys)
                EXPECT_EQ(registry->find(key), &declared);
        }
    }
}

// Checks one signal for each key. The keys that open a camera depend on the focused tile, and help
// is signalled by the registry, not by the home state.
TEST(ShortcutCatalogTest, HomeKeysReachTheHomeState) {
    HomePageState home{Connectivity()};
    ShortcutRegistry keys;
    addHomeShortcuts(keys, home);
    QSignalSpy opened(&home, &HomePageState::cameraOpenRequested);
    QSignalSpy wall(&home, &HomePageState::wallRequested);
    QSignalSpy search(&home, &HomePageState::searchRequested);
    QSignalSpy clear(&home, &HomePageState::searchClearRequested);
    QSignalSpy help(&keys, &ShortcutRegistry::helpRequested);

    // Without a focused tile Enter opens nothing.
    keys.trigger(QKeySequence(Qt::Key_Return));
    EXPECT_EQ(opened.count(), 0);
    home.setFocusedCamera(QStringLiteral("cam-7"));
    keys.trigger(QKeySequence(Qt::Key_Return));
    // The Enter key of the number pad is a key of its own and arrives with the keypad modifier, so
    // it needs its own entry beside Return.
    keys.trigger(QKeySequence(Qt::KeypadModifier | Qt::Key_Enter));
    ASSERT_EQ(opened.count(), 2);
    EXPECT_EQ(opened.at(1).at(0).toString(), QStringLiteral("cam-7"));

    keys.trigger(QKeySequence(Qt::Key_W));
    keys.trigger(QKeySequence(Qt::ControlModifier | Qt::Key_F));
    keys.trigger(QKeySequence(Qt::Key_Escape));
    keys.trigger(QKeySequence(Qt::Key_Question));
    EXPECT_EQ(wall.count(), 1);
    EXPECT_EQ(search.count(), 1);
    EXPECT_EQ(clear.count(), 1);
    EXPECT_EQ(help.count(), 1);
}

TEST(ShortcutCatalogTest, ClipPlayerKeysReachTheClipState) {
    auto owned = std::make_unique<test::FakeVideoPlayer>();
    // Taken before the player moves into the clip state, which owns it from then on; the pointer
    // is good as long as that state lives.
    test::FakeVideoPlayer* player = owned.get();
    const auto calls = player->calls();
    WatchClipScreenState clip(QStringLiteral("http://127.0.0.1:9/clip.mp4"), std::move(owned));
    ShortcutRegistry keys;
    addClipPlayerShortcuts(keys, clip);
    QSignalSpy fullScreen(&clip, &WatchClipScreenState::fullScreenToggleRequested);
    QSignalSpy back(&clip, &WatchClipScreenState::backRequested);

    // Before the clip plays, the playback keys do nothing.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_3, Qt::Key_Left, Qt::Key_Right, Qt::Key_S})
        EXPECT_FALSE(keys.trigger(QKeySequence(key)));
    // Checks the player as well as the results above: a key that is refused must not have asked
    // the player for anything.
    EXPECT_EQ(calls->pauses, 0);
    EXPECT_TRUE(calls->rates.isEmpty());
    EXPECT_TRUE(calls->seeks.isEmpty());
    EXPECT_TRUE(calls->snapshots.isEmpty());

    clip.start();
    QCoreApplication::processEvents();
    // Playing first, then the video parameters, as the session counts a start only in this order.
    emit player->playingChanged(true);
    emit player->videoParamsChanged(1280, 720);
    player->reportMedia(30, true);
    // Five seconds before the end of a 30 second clip, so that a jump of ten seconds forward has
    // to be cut short.
    player->reportPosition(25);
    ASSERT_TRUE(clip.isClipPlaying());

    keys.trigger(QKeySequence(Qt::Key_Space));
    EXPECT_EQ(calls->pauses, 1);
    EXPECT_TRUE(clip.isPaused());
    keys.trigger(QKeySequence(Qt::Key_Space));
    EXPECT_EQ(calls->plays, 1);
    EXPECT_FALSE(clip.isPaused());

    keys.trigger(QKeySequence(Qt::Key_3));
    keys.trigger(QKeySequence(Qt::KeypadModifier | Qt::Key_5));
    // The digit is not the rate itself: 3 asks for 4 times and 5 for 8 times the normal speed,
    // from the main keys and the number pad alike.
    EXPECT_EQ(calls->rates, (QList<double>{4, 8}));
    // Ten seconds either way, within the clip.
    keys.trigger(QKeySequence(Qt::Key_Left));
    keys.trigger(QKeySequence(Qt::Key_Right));
    // Both jumps start from 25, since the player has reported no new position in between: 25 - 10
    // is 15, and 25 + 10 is cut to 30.
    EXPECT_EQ(calls->seeks, (QList<double>{15, 30}));
    player->reportPosition(4);
    keys.trigger(QKeySequence(Qt::Key_Left));
    // From 4 the jump back would end at -6 and is cut to the start.
    EXPECT_EQ(calls->seeks.last(), 0);

    QTemporaryDir pictures;
    ASSERT_TRUE(pictures.isValid());
    // Sends the picture to a temporary folder that is removed at the end of the test, so nothing
    // is written to the user's own folders.
    clip.snapshots().setFolder(pictures.path());
    keys.trigger(QKeySequence(Qt::Key_S));
    ASSERT_EQ(calls->snapshots.size(), 1);
    EXPECT_TRUE(calls->snapshots.front().startsWith(pictures.path()));

    // A frame each way with the comma and the full stop; the picture's zoom with +, - and 0.
    keys.trigger(QKeySequence(Qt::Key_Period));
    keys.trigger(QKeySequence(Qt::Key_Comma));
    EXPECT_EQ(calls->frameSteps, (QList<bool>{true, false}));
    keys.trigger(QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
    EXPECT_NEAR(clip.playback().zoom().factor(), 1.25, 1e-9);
    keys.trigger(QKeySequence(Qt::Key_Minus));
    EXPECT_EQ(clip.playback().zoom().factor(), 1.0);
    keys.trigger(QKeySequence(Qt::Key_Plus));
    keys.trigger(QKeySequence(Qt::KeypadModifier | Qt::Key_0));
    EXPECT_EQ(clip.playback().zoom().factor(), 1.0);
    // Plus, minus, plus and 0 each changed the zoom, and each change reached the player once.
    EXPECT_EQ(calls->zooms.size(), 4);

    keys.trigger(QKeySequence(Qt::Key_F));
    keys.trigger(QKeySequence(Qt::Key_Escape));
    // The single toggle comes from F; Escape asks to go back here and does not toggle full screen
    // a second time.
    EXPECT_EQ(fullScreen.count(), 1);
    EXPECT_EQ(back.count(), 1);
}

} // namespace
} // namespace merova
