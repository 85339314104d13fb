// Anchors the widget-free interfaces' meta-objects in the interfaces library.
#include "engine/network_reachability.h"
#include "engine/platform_locale.h"
#include "engine/screen_brightness.h"
#include "engine/screen_geometry.h"
#include "engine/system_theme.h"
#include "engine/url_launcher.h"
#include "engine/video_player.h"
#include "engine/window_manager.h"
