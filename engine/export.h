#pragma once

#include <QtCore/qglobal.h>

// The engine is two libraries: the interfaces (the plug-in registrar and the widget-free plug-in
// interfaces, Qt Core and Gui only) and the widget part (the Engine with its root view, and the
// interfaces whose types are widgets). Each exports its own symbols.
#if defined(MEROVA_ENGINE_INTERFACES_BUILD)
#define MEROVA_ENGINE_INTERFACES_EXPORT Q_DECL_EXPORT
#else
#define MEROVA_ENGINE_INTERFACES_EXPORT Q_DECL_IMPORT
#endif

#if defined(MEROVA_ENGINE_BUILD)
#define MEROVA_ENGINE_EXPORT Q_DECL_EXPORT
#else
#define MEROVA_ENGINE_EXPORT Q_DECL_IMPORT
#endif
