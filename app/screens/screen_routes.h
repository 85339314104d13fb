#pragma once

#include "state/route.h"

#include <QWidget>

#include <memory>

namespace merova {

class ScreenState;

// A new page of the screen.
std::unique_ptr<QWidget> pageFor(Screen screen);

// Shows the route's page on the navigator holding the context; nothing without one.
void openRoute(QWidget* context, const Route& route);

// Carries out what a state object asks of its page: routes on the page's navigator, the progress
// dialog over the page, messages at its bottom, the network dialog over its window.
void bindScreenState(ScreenState& state, QWidget* page);

} // namespace merova
