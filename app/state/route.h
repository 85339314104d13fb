#pragma once

#include <QMetaType>

namespace merova {

// The screens a state or a drawer entry can ask for.
enum class Screen { Login, Home, About, Settings };

// How the screen asked for takes its place: in place of the whole stack, or as a full-screen page
// over the current one that goes back with pop.
enum class RouteMode { Replace, Cover };

struct Route {
    Screen screen = Screen::Home;
    RouteMode mode = RouteMode::Replace;

    static constexpr Route replaceWith(Screen screen) { return {screen, RouteMode::Replace}; }
    static constexpr Route cover(Screen screen) { return {screen, RouteMode::Cover}; }

    friend constexpr bool operator==(const Route&, const Route&) = default;
};

} // namespace merova

Q_DECLARE_METATYPE(merova::Route)
