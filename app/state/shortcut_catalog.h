#pragma once

namespace merova {

class CameraDetailPageState;
class HomePageState;
class ShortcutRegistry;
class WallPageState;
class WatchClipScreenState;

// Every keyboard shortcut of the program, screen by screen: its name, default keys, label, when it
// is enabled and which state call it makes. Each screen fills its registry with one of these.
void addHomeShortcuts(ShortcutRegistry& registry, HomePageState& state);
void addCameraViewShortcuts(ShortcutRegistry& registry, CameraDetailPageState& state);
void addClipPlayerShortcuts(ShortcutRegistry& registry, WatchClipScreenState& state);
void addWallShortcuts(ShortcutRegistry& registry, WallPageState& state);

} // namespace merova
